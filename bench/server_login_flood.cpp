// Login flood: a logged-in player's heartbeat answer time against a kelvira-server process,
// first on a quiet server, then while one connection at a time floods it with wrong logins
// (1000 login frames in one write, then a new connection once the server ends the old one).
// Both phases run in the same run, against the same server, with production password costs.
// Reports p50, p99 and max of the heartbeat answer in each phase and the p99 ratio.
// Run: build*/bin/bench_server_login_flood [--benchmark_counters_tabular=true]
//   KELVIRA_FLOOD_SECONDS (5 per phase), KELVIRA_FLOOD_FRAMES (1000 per write),
//   KELVIRA_FLOOD_SERVER (another kelvira-server program to measure, e.g. an older build),
//   KELVIRA_FLOOD_LOGIN_THREADS (the server's login_threads; its default when unset).
#include "bench_env.h"
#include "bot/ProcessTime.h"
#include "bot/SyncClient.h"
#include "heartbeats.h"
#include "proto/Frame.h"
#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

using benchenv::heartbeats;
using benchenv::Latency;

void BM_LoginFlood(benchmark::State& state)
{
    const int seconds = benchenv::setting("KELVIRA_FLOOD_SECONDS", 5);
    const int frames = benchenv::setting("KELVIRA_FLOOD_FRAMES", 1000);
    for (auto _ : state) {
        QTemporaryDir dir;
        const std::string db = dir.filePath("flood.db").toStdString();
        {
            store::Db setup(db);
            store::migrate(setup);
            const store::PwhashLimits production; // the server's default cost
            for (const char* name : {"pemain", "korban"})
                store::addUser(setup, name, "rahasia1", 100000, production, std::time(nullptr));
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        QStringList arguments{"--db", QString::fromStdString(db), "--port", QString::number(port)};
        if (const char* threads = std::getenv("KELVIRA_FLOOD_LOGIN_THREADS")) {
            QFile config(dir.filePath("server.ini"));
            config.open(QIODevice::WriteOnly);
            config.write(QByteArray("[General]\nlogin_threads=") + threads + "\n");
            arguments << "--config" << config.fileName();
        }
        const char* program = std::getenv("KELVIRA_FLOOD_SERVER");
        server.start(program ? program : KELVIRA_SERVER_BIN, arguments);
        server.waitForStarted();
        QThread::msleep(500);

        bot::SyncClient player;
        player.connectTo("127.0.0.1", port);
        player.login("pemain", "rahasia1");
        const double cpuAtStart = bot::cpuSeconds(server.processId());
        const Latency quiet = heartbeats(player, seconds);
        const double cpuQuiet = bot::cpuSeconds(server.processId()) - cpuAtStart;

        // A new name in every frame (names that do not exist, so no name is ever locked) and a
        // wrong password: the costliest flood for a server that checks every frame. Written
        // beforehand, so the flooding thread spends its time on the socket, not on ciphering.
        std::vector<QByteArray> floods;
        for (int variant = 0; variant < 16; ++variant) {
            std::string bytes;
            for (int i = 0; i < frames; ++i)
                bytes += frame::Encode("i:tamu" + std::to_string(variant) + "x" + std::to_string(i) +
                                           ";salah123;36;m;kelvira",
                                       1 + i % 78);
            floods.push_back(QByteArray::fromStdString(bytes));
        }
        std::atomic<bool> stop{false};
        std::atomic<int> connections{0};
        std::atomic<int> answers{0};
        QThread* flooder = QThread::create([&] {
            while (!stop) {
                bot::SyncClient attacker;
                if (!attacker.connectTo("127.0.0.1", port, 2000))
                    continue;
                attacker.sendRaw(floods[static_cast<size_t>(connections++) % floods.size()]);
                attacker.waitClosed(2000);
                answers += static_cast<int>(attacker.inbox().size());
            }
        });
        flooder->start();
        const double cpuBeforeFlood = bot::cpuSeconds(server.processId());
        const Latency flooded = heartbeats(player, seconds);
        const double cpuFlood = bot::cpuSeconds(server.processId()) - cpuBeforeFlood;
        stop = true;
        flooder->wait();
        delete flooder;

        state.SetIterationTime(2.0 * seconds);
        state.counters["quiet_p50_ms"] = quiet.p50;
        state.counters["quiet_p99_ms"] = quiet.p99;
        state.counters["quiet_max_ms"] = quiet.max;
        state.counters["flood_p50_ms"] = flooded.p50;
        state.counters["flood_p99_ms"] = flooded.p99;
        state.counters["flood_max_ms"] = flooded.max;
        state.counters["p99_ratio"] = quiet.p99 > 0 ? flooded.p99 / quiet.p99 : 0;
        state.counters["heartbeats"] = quiet.samples + flooded.samples;
        state.counters["unanswered"] = quiet.unanswered + flooded.unanswered;
        state.counters["server_cpu_quiet_s"] = cpuQuiet; // the server's CPU time in each phase
        state.counters["server_cpu_flood_s"] = cpuFlood;
        state.counters["flood_connections"] = connections.load();
        state.counters["flood_answers"] = answers.load();
        server.terminate();
        server.waitForFinished();
    }
}
BENCHMARK(BM_LoginFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
