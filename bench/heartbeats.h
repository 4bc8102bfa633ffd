#pragma once
// What the server benchmarks measure a running server with: a logged-in player's heartbeat
// latency, and a free local port to start a server on.

#include "bot/SyncClient.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <vector>

namespace benchenv {

struct Latency
{
    double p50 = 0, p99 = 0, max = 0;
    int samples = 0;
    int unanswered = 0; // heartbeats without an answer within a minute (the phase ends there)
};

// Heartbeats of a logged-in player, one every 10 ms, for the given time.
inline Latency heartbeats(bot::SyncClient& player, int seconds)
{
    std::vector<double> ms;
    Latency l;
    QElapsedTimer phase;
    phase.start();
    while (phase.elapsed() < seconds * 1000) {
        QElapsedTimer t;
        t.start();
        const bool answered = player.ask("y:", "y", 60000).has_value();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6); // a minute when unanswered
        if (!answered) {
            ++l.unanswered;
            break;
        }
        QThread::msleep(10);
    }
    if (ms.empty())
        return l;
    std::sort(ms.begin(), ms.end());
    l.samples = static_cast<int>(ms.size());
    l.p50 = ms[ms.size() / 2];
    l.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    l.max = ms.back();
    return l;
}

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace benchenv
