// Load run: 500 bot players on loopback against one kelvira-server process (one event loop,
// one core), each playing rounds with gambles and a think time between requests.
// Reports answered requests per second and the answer times (p50, p99, max).
// Run: build*/bin/bench_server_load [--benchmark_counters_tabular=true]
//   KELVIRA_LOAD_PLAYERS (500), KELVIRA_LOAD_ROUNDS (30 per player), KELVIRA_LOAD_THINK_MS (80),
//   KELVIRA_LOAD_THREADS (2: the bot players' event loops).
#include "bench_env.h"
#include "bot/LoadRun.h"
#include "bot/ProcessTime.h"
#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

void BM_ServerLoad(benchmark::State& state)
{
    const int players = benchenv::setting("KELVIRA_LOAD_PLAYERS", 500);
    const int rounds = benchenv::setting("KELVIRA_LOAD_ROUNDS", 30);
    const int thinkMs = benchenv::setting("KELVIRA_LOAD_THINK_MS", 80);
    const int threads = benchenv::setting("KELVIRA_LOAD_THREADS", 2);
    for (auto _ : state) {
        QTemporaryDir dir;
        const std::string db = dir.filePath("load.db").toStdString();
        {
            store::Db setup(db);
            store::migrate(setup);
            const store::PwhashLimits fast{1, 8192};
            for (int i = 0; i < players; ++i)
                store::addUser(setup, "load" + std::to_string(i + 1), "rahasia1", 10'000'000, fast,
                               std::time(nullptr));
        }
        QFile config(dir.filePath("server.ini"));
        config.open(QIODevice::WriteOnly);
        // Every bot comes from 127.0.0.1: the per-address caps would turn most of them away.
        config.write("[General]\npwhash_ops=1\npwhash_mem_kib=8\nmax_connections_per_address=1000\n"
                     "login_checks_per_address=8\nlogin_queue=1000\n");
        config.close();
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.start(KELVIRA_SERVER_BIN, {"--db", QString::fromStdString(db), "--config", config.fileName(),
                                          "--port", QString::number(port)});
        server.waitForStarted();
        QThread::msleep(500);

        std::vector<bot::PlayerConfig> configs;
        for (int i = 0; i < players; ++i) {
            bot::PlayerConfig c;
            c.port = port;
            c.name = "load" + std::to_string(i + 1);
            c.password = "rahasia1";
            c.table = 1 + i % 600;
            c.rounds = rounds;
            c.gambleChance = 0.3;
            c.thinkMs = thinkMs;
            c.reconnect = false;
            c.seed = static_cast<uint32_t>(i + 1);
            configs.push_back(c);
        }
        bot::LoadRun run(std::move(configs), threads);
        run.start();
        const bot::LoadResult r = run.run(600000);
        state.SetIterationTime(r.seconds);
        state.counters["players"] = r.players;
        state.counters["rounds"] = r.rounds;
        state.counters["requests_per_s"] = r.requestsPerSecond();
        state.counters["p50_ms"] = r.p50Ms;
        state.counters["p99_ms"] = r.p99Ms;
        state.counters["max_ms"] = r.maxMs;
        state.counters["problems"] = static_cast<double>(r.problems.size());
        for (size_t i = 0; i < r.problems.size() && i < 5; ++i)
            std::fprintf(stderr, "problem: %s\n", r.problems[i].c_str());
        const double serverCpu = bot::cpuSeconds(server.processId());
        state.counters["server_cpu_s"] = serverCpu;
        // On a shared machine the server may not get a whole core: the answers per second of
        // CPU time it did get tell what one core of its own would carry.
        state.counters["requests_per_server_cpu_s"] = serverCpu > 0 ? r.answers / serverCpu : 0;
        server.terminate();
        server.waitForFinished();
    }
}
BENCHMARK(BM_ServerLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
