// Load run: 500 bot players on loopback against one kelvira-server process (one event loop,
// one core), each playing rounds with gambles and a think time between requests.
// Reports answered requests per second and the answer times (p50, p99, max).
// BM_Heartbeats: logged-in connections sending heartbeats back to back, first against a bare
// echo server on the same framing, then against kelvira-server, in the same run: throughput,
// p99 and answers per second of server CPU time of each, and their ratios.
// Run: build*/bin/bench_server_load [--benchmark_counters_tabular=true]
//   KELVIRA_LOAD_PLAYERS (500), KELVIRA_LOAD_ROUNDS (30 per player), KELVIRA_LOAD_THINK_MS (80),
//   KELVIRA_LOAD_THINK_SPREAD (0: each pause within this percentage around the think time),
//   KELVIRA_LOAD_THREADS (2: the bot players' event loops),
//   KELVIRA_LOAD_SERVER (another kelvira-server program to measure, e.g. an older build),
//   KELVIRA_BEAT_CONNECTIONS (100), KELVIRA_BEAT_SECONDS (5 per server),
//   KELVIRA_LOAD_PG (a PostgreSQL address for BM_ServerLoadPostgres, one and two processes, each
//   run on a fresh schema there),
//   KELVIRA_LOAD_PG_PLAYERS (300: players of the one-process PostgreSQL run),
//   KELVIRA_LOAD_PLAYERS_TWO (players of the two-process run, 1.6 times KELVIRA_LOAD_PG_PLAYERS;
//   at most 600, the number of tables).
#include "bench_env.h"
#include "bot/Connection.h"
#include "bot/LoadRun.h"
#include "bot/ProcessTime.h"
#include "heartbeats.h"
#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unistd.h>

namespace {

using benchenv::freePort;

// A database with `players` accounts load1.. (password rahasia1) and a server configuration
// that lets them all in from one address.
void prepare(const QTemporaryDir& dir, const std::string& db, int players)
{
    store::Db setup(db);
    store::migrate(setup);
    const store::PwhashLimits fast{1, 8192};
    for (int i = 0; i < players; ++i)
        store::addUser(setup, "load" + std::to_string(i + 1), "rahasia1", 10'000'000, fast,
                       std::time(nullptr));
    QFile config(dir.filePath("server.ini"));
    config.open(QIODevice::WriteOnly);
    // Every bot comes from 127.0.0.1: the per-address caps would turn most of them away.
    config.write("[General]\npwhash_ops=1\npwhash_mem_kib=8\nmax_connections_per_address=1000\n"
                 "login_checks_per_address=8\nlogin_queue=1000\n");
}

// Where the load run keeps its data: a file in dir, or with a PostgreSQL address (KELVIRA_LOAD_PG)
// a schema of its own in that database (made empty here, dropped by the destructor).
class LoadDatabase
{
  public:
    LoadDatabase(const QTemporaryDir& dir, const char* pg)
    {
        if (!pg || !*pg) {
            address = dir.filePath("load.db").toStdString();
            return;
        }
        base_ = pg;
        schema_ = QString("load_%1").arg(::getpid()).toStdString();
        store::Db(base_).exec(
            ("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_).c_str());
        address =
            base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
    }
    ~LoadDatabase()
    {
        if (!schema_.empty())
            store::Db(base_).exec(("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE").c_str());
    }
    LoadDatabase(const LoadDatabase&) = delete;
    LoadDatabase& operator=(const LoadDatabase&) = delete;

    std::string address;

  private:
    std::string base_;
    std::string schema_;
};

// One connection sending heartbeats back to back once logged in (or at once, without a login).
class Beater : public QObject
{
  public:
    Beater(quint16 port, std::string login, const std::atomic<bool>& measuring, const std::atomic<bool>& stop)
        : login_(std::move(login)), measuring_(measuring), stop_(stop)
    {
        connect(&connection_, &bot::Connection::connected, this, [this] {
            if (login_.empty())
                beat();
            else
                connection_.send(login_);
        });
        connect(&connection_, &bot::Connection::message, this, [this](const std::string& text) {
            const std::string word = bot::wordOf(text);
            if (!beating_ && word == "i")
                beat();
            else if (beating_ && word == "y") {
                if (counted_)
                    latencyUs.push_back(static_cast<uint32_t>(clock_.nsecsElapsed() / 1000 - sentAt_));
                if (!stop_)
                    beat();
            }
        });
        clock_.start();
        connection_.open("127.0.0.1", port);
    }
    std::vector<uint32_t> latencyUs;

  private:
    void beat()
    {
        beating_ = true;
        counted_ = measuring_;
        sentAt_ = clock_.nsecsElapsed() / 1000;
        connection_.send("y:");
    }

    bot::Connection connection_;
    std::string login_;
    const std::atomic<bool>& measuring_;
    const std::atomic<bool>& stop_;
    QElapsedTimer clock_;
    qint64 sentAt_ = 0;
    bool beating_ = false;
    bool counted_ = false;
};

struct BeatResult
{
    double perSecond = 0, p50 = 0, p99 = 0, perCpuSecond = 0;
};

// `connections` heartbeat connections over two threads against the server process on port:
// a second to log in and warm up, then `seconds` measured.
BeatResult heartbeats(quint16 port, qint64 pid, int connections, int seconds, bool login)
{
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<uint32_t> all;
    std::vector<QThread*> threads;
    for (int t = 0; t < 2; ++t) {
        threads.push_back(QThread::create([&, t] {
            std::vector<std::unique_ptr<Beater>> beaters;
            for (int i = t; i < connections; i += 2)
                beaters.push_back(std::make_unique<Beater>(
                    port,
                    login ? "i:load" + std::to_string(i + 1) + ";rahasia1;36;bot;kelvira" : std::string(),
                    measuring, stop));
            QEventLoop loop;
            QTimer::singleShot((seconds + 1) * 1000 + 200, &loop, &QEventLoop::quit);
            loop.exec();
            std::lock_guard lock(mutex);
            for (const auto& b : beaters)
                all.insert(all.end(), b->latencyUs.begin(), b->latencyUs.end());
        }));
        threads.back()->start();
    }
    QThread::msleep(1000);
    const double cpuBefore = bot::cpuSeconds(pid);
    measuring = true;
    QThread::msleep(static_cast<unsigned long>(seconds) * 1000);
    measuring = false;
    stop = true;
    const double cpu = bot::cpuSeconds(pid) - cpuBefore;
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    BeatResult r;
    if (all.empty())
        return r;
    std::sort(all.begin(), all.end());
    r.perSecond = static_cast<double>(all.size()) / seconds;
    r.p50 = all[all.size() / 2] / 1000.0;
    r.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)] / 1000.0;
    r.perCpuSecond = cpu > 0 ? static_cast<double>(all.size()) / cpu : 0;
    return r;
}

void BM_Heartbeats(benchmark::State& state)
{
    const int connections = benchenv::setting("KELVIRA_BEAT_CONNECTIONS", 100);
    const int seconds = benchenv::setting("KELVIRA_BEAT_SECONDS", 5);
    for (auto _ : state) {
        QTemporaryDir dir;
        const std::string db = dir.filePath("beat.db").toStdString();
        prepare(dir, db, connections);

        const quint16 echoPort = freePort();
        QProcess echo;
        echo.start(KELVIRA_ECHO_BIN, {QString::number(echoPort)});
        echo.waitForStarted();
        QThread::msleep(300);
        const BeatResult bare = heartbeats(echoPort, echo.processId(), connections, seconds, false);
        echo.terminate();
        echo.waitForFinished();

        const quint16 port = freePort();
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        const char* program = std::getenv("KELVIRA_LOAD_SERVER");
        server.start(program ? program : KELVIRA_SERVER_BIN,
                     {"--db", QString::fromStdString(db), "--config", dir.filePath("server.ini"), "--port",
                      QString::number(port), "--console", "off"});
        server.waitForStarted();
        QThread::msleep(500);
        const BeatResult ours = heartbeats(port, server.processId(), connections, seconds, true);
        server.terminate();
        server.waitForFinished();

        state.SetIterationTime(2.0 * seconds);
        state.counters["echo_per_s"] = bare.perSecond;
        state.counters["echo_p50_ms"] = bare.p50;
        state.counters["echo_p99_ms"] = bare.p99;
        state.counters["echo_per_cpu_s"] = bare.perCpuSecond;
        state.counters["ours_per_s"] = ours.perSecond;
        state.counters["ours_p50_ms"] = ours.p50;
        state.counters["ours_p99_ms"] = ours.p99;
        state.counters["ours_per_cpu_s"] = ours.perCpuSecond;
        state.counters["throughput_ratio"] = bare.perSecond > 0 ? ours.perSecond / bare.perSecond : 0;
        state.counters["p99_ratio"] = bare.p99 > 0 ? ours.p99 / bare.p99 : 0;
    }
}
BENCHMARK(BM_Heartbeats)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The shipped load against `processes` server processes on one database (SQLite when
// postgres is false); the players are spread over the processes in turn.
void serverLoad(benchmark::State& state, bool postgres, int processes, int players)
{
    const int rounds = benchenv::setting("KELVIRA_LOAD_ROUNDS", 30);
    const int thinkMs = benchenv::setting("KELVIRA_LOAD_THINK_MS", 80);
    const int spreadPercent = benchenv::setting("KELVIRA_LOAD_THINK_SPREAD", 0);
    const int threads = benchenv::setting("KELVIRA_LOAD_THREADS", 2);
    const char* pgBase = std::getenv("KELVIRA_LOAD_PG");
    if (postgres && (!pgBase || !*pgBase)) {
        state.SkipWithError(
            "set KELVIRA_LOAD_PG to a PostgreSQL address (tools/pg-test-cluster.sh start DIR)");
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        const LoadDatabase database(dir, postgres ? pgBase : nullptr);
        const std::string& db = database.address;
        prepare(dir, db, players);
        std::vector<quint16> ports;
        std::vector<std::unique_ptr<QProcess>> servers;
        const char* program = std::getenv("KELVIRA_LOAD_SERVER");
        for (int p = 0; p < processes; ++p) {
            ports.push_back(freePort());
            auto server = std::make_unique<QProcess>();
            server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            server->setStandardOutputFile(QProcess::nullDevice());
            server->start(program ? program : KELVIRA_SERVER_BIN,
                          {"--db", QString::fromStdString(db), "--config", dir.filePath("server.ini"),
                           "--port", QString::number(ports.back()), "--console", "off", "--control-socket",
                           dir.filePath(QString("control%1").arg(p))});
            server->waitForStarted();
            servers.push_back(std::move(server));
        }
        QThread::msleep(500);

        std::vector<bot::PlayerConfig> configs;
        for (int i = 0; i < players; ++i) {
            bot::PlayerConfig c;
            c.port = ports[static_cast<size_t>(i % processes)];
            c.name = "load" + std::to_string(i + 1);
            c.password = "rahasia1";
            c.table = 1 + i % 600;
            c.rounds = rounds;
            c.gambleChance = 0.3;
            c.thinkMs = thinkMs;
            c.thinkSpread = spreadPercent / 100.0;
            c.reconnect = false;
            c.seed = static_cast<uint32_t>(i + 1);
            configs.push_back(c);
        }
        const double playersCpuBefore = bot::cpuSeconds(::getpid());
        bot::LoadRun run(std::move(configs), threads);
        run.start();
        const bot::LoadResult r = run.run(600000);
        state.SetIterationTime(r.seconds);
        state.counters["players"] = r.players;
        state.counters["rounds"] = r.rounds;
        state.counters["requests_per_s"] = r.requestsPerSecond();
        state.counters["p50_ms"] = r.p50Ms;
        state.counters["p99_ms"] = r.p99Ms;
        state.counters["login_p99_ms"] = r.loginP99Ms;
        state.counters["max_ms"] = r.maxMs;
        state.counters["problems"] = static_cast<double>(r.problems.size());
        for (size_t i = 0; i < r.problems.size() && i < 5; ++i)
            std::fprintf(stderr, "problem: %s\n", r.problems[i].c_str());
        double serverCpu = 0;
        for (const auto& server : servers)
            serverCpu += bot::cpuSeconds(server->processId());
        state.counters["server_cpu_s"] = serverCpu;
        // The bot players share the machine: their own CPU time shows how much of it they took.
        state.counters["players_cpu_s"] = bot::cpuSeconds(::getpid()) - playersCpuBefore;
        // On a shared machine the server may not get a whole core: the answers per second of
        // CPU time it did get tell what one core of its own would carry.
        state.counters["requests_per_server_cpu_s"] = serverCpu > 0 ? r.answers / serverCpu : 0;
        // The write-ahead log's size at the end: it grows for as long as checkpoints never catch up.
        if (!postgres)
            state.counters["wal_mb"] =
                static_cast<double>(QFileInfo(QString::fromStdString(db + "-wal")).size()) / 1e6;
        for (const auto& server : servers) {
            server->terminate();
            server->waitForFinished();
        }
    }
}

// SQLite, one process: the shipped default.
void BM_ServerLoad(benchmark::State& state)
{
    serverLoad(state, false, 1, benchenv::setting("KELVIRA_LOAD_PLAYERS", 500));
}
BENCHMARK(BM_ServerLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// PostgreSQL with one process, then two processes with 1.6 times as many players
// (KELVIRA_LOAD_PLAYERS_TWO): the second should hold the first's p99. Every player needs a table
// of its own and there are 600, so these runs default to 300 players (KELVIRA_LOAD_PG_PLAYERS).
void BM_ServerLoadPostgres(benchmark::State& state)
{
    const int players = benchenv::setting("KELVIRA_LOAD_PG_PLAYERS", 300);
    const int processes = static_cast<int>(state.range(0));
    serverLoad(state, true, processes,
               processes == 1 ? players : benchenv::setting("KELVIRA_LOAD_PLAYERS_TWO", players * 16 / 10));
}
BENCHMARK(BM_ServerLoadPostgres)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
