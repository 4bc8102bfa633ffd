/*
 * Runs a crowd of players until they finish or time runs out, then merges their figures. Without
 * threads the players live in the caller's thread and advance while run() processes events. With
 * threads, each group's players are created, polled, read and destroyed inside its own thread
 * through blocking calls on its context object, so no player needs a lock. Those calls would
 * deadlock if made from a group's own thread.
 */
#include "bot/LoadRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>

namespace bot {

// Players living on their own thread; they are made, read and destroyed there.
struct LoadRun::Group
{
    QThread thread;
    QObject context; // lives in the thread: what runs there is invoked on it
    std::vector<std::unique_ptr<Player>> players;
    std::vector<PlayerStats> stats;
};

LoadRun::LoadRun(std::vector<PlayerConfig> configs, int threads)
{
    if (threads <= 0) {
        for (PlayerConfig& c : configs)
            players_.push_back(std::make_unique<Player>(std::move(c)));
        return;
    }
    configs_ = std::move(configs);
    for (int t = 0; t < threads; ++t) {
        auto g = std::make_unique<Group>();
        g->context.moveToThread(&g->thread);
        g->thread.start();
        groups_.push_back(std::move(g));
    }
}

LoadRun::~LoadRun()
{
    for (auto& g : groups_) {
        // Sockets and timers belong to the group's thread, so the players go while its loop still
        // runs; after quit() this blocking call would wait for ever.
        QMetaObject::invokeMethod(
            &g->context, [group = g.get()] { group->players.clear(); }, Qt::BlockingQueuedConnection);
        g->thread.quit();
        g->thread.wait();
    }
}

void LoadRun::start()
{
    for (auto& p : players_)
        p->start();
    for (size_t t = 0; t < groups_.size(); ++t) {
        std::vector<PlayerConfig> mine;
        // Deals the configs out in turn: with 10 configs and 3 groups, group 0 gets 0, 3, 6 and 9,
        // group 1 gets 1, 4 and 7.
        for (size_t i = t; i < configs_.size(); i += groups_.size())
            mine.push_back(configs_[i]);
        Group* g = groups_[t].get();
        QMetaObject::invokeMethod(
            &g->context,
            [g, mine] {
                for (const PlayerConfig& c : mine)
                    g->players.push_back(std::make_unique<Player>(c));
                for (auto& p : g->players)
                    p->start();
            },
            Qt::BlockingQueuedConnection);
    }
}

LoadResult LoadRun::run(int timeoutMs, const std::function<void(qint64)>& during)
{
    QElapsedTimer timer;
    timer.start();
    qint64 lastCall = 0;
    // Covers both modes: with threads players_ is empty and the first test holds by itself;
    // without them configs_ and groups_ are empty and 0 equals 0.
    auto allDone = [&] {
        const bool here =
            std::all_of(players_.begin(), players_.end(), [](const auto& p) { return p->done(); });
        int finished = 0;
        for (auto& g : groups_)
            QMetaObject::invokeMethod(
                &g->context,
                [group = g.get(), &finished] {
                    finished += static_cast<int>(std::count_if(group->players.begin(), group->players.end(),
                                                               [](const auto& p) { return p->done(); }));
                },
                Qt::BlockingQueuedConnection);
        return here && finished == static_cast<int>(configs_.size());
    };
    while (!allDone() && timer.elapsed() < timeoutMs) {
        if (groups_.empty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        else
            QThread::msleep(50);
        // Runs on the calling thread, so without threads a slow callback also holds up the
        // players.
        if (during && timer.elapsed() - lastCall >= 100) {
            lastCall = timer.elapsed();
            during(lastCall);
        }
    }
    // Taken before the figures are collected, so merging does not lengthen the run.
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::vector<PlayerStats> all;
    std::vector<bool> finished;
    for (const auto& p : players_) {
        all.push_back(p->stats());
        finished.push_back(p->done());
    }
    // The blocking calls go one group after another, so the local vectors are filled by one thread
    // at a time and keep matching indexes.
    for (auto& g : groups_)
        QMetaObject::invokeMethod(
            &g->context,
            [group = g.get(), &all, &finished] {
                for (const auto& p : group->players) {
                    all.push_back(p->stats());
                    finished.push_back(p->done());
                }
            },
            Qt::BlockingQueuedConnection);
    LoadResult r;
    r.seconds = seconds;
    std::vector<uint32_t> latencies;
    std::vector<uint32_t> logins;
    for (size_t i = 0; i < all.size(); ++i) {
        const PlayerStats& s = all[i];
        ++r.players;
        r.finished += finished[i] ? 1 : 0;
        r.rounds += s.rounds;
        r.requests += s.requests;
        r.reconnects += s.reconnects;
        r.resumes += s.resumes;
        r.gambles += s.gambles;
        latencies.insert(latencies.end(), s.latencyUs.begin(), s.latencyUs.end());
        logins.insert(logins.end(), s.loginUs.begin(), s.loginUs.end());
        r.problems.insert(r.problems.end(), s.problems.begin(), s.problems.end());
    }
    // Counts measured answers, which can be fewer than the requests when a connection was lost
    // with one out.
    r.answers = static_cast<int>(latencies.size() + logins.size());
    auto at = [](std::vector<uint32_t>& v, double q) {
        // Picks from the sorted list by rank: with 150 values and q 0.99 the index is 148, the
        // second largest. Microseconds become milliseconds.
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))] / 1000.0;
    };
    std::sort(latencies.begin(), latencies.end());
    std::sort(logins.begin(), logins.end());
    r.p50Ms = at(latencies, 0.50);
    r.p99Ms = at(latencies, 0.99);
    r.maxMs = latencies.empty() ? 0.0 : latencies.back() / 1000.0;
    r.loginP99Ms = at(logins, 0.99);
    return r;
}

} // namespace bot
