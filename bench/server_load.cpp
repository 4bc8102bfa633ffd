// Load run: 500 bot players on loopback against one kelvira-server process (one event loop,
// one core), each playing rounds with gambles and a think time between requests.
// Reports answered requests per second and the answer times (p50, p99, max).
// BM_Heartbeats: logged-in connections sending heartbeats back to back (an epoll generator
// without Qt, so that the server is what is measured), first against a bare epoll echo server
// on the same framing without the cipher, then the Qt echo server, then kelvira-server, in the
// same run: throughput, p99 and answers per second of server CPU time of each, and the ratios
// of kelvira-server's to the bare echo's.
// BM_ServerLoad10k: 10,000 players on SQLite, one process, at a person's pace (2 s between
// requests, spread 50 %): 600 of them play at the tables, the others wait in the lobby sending
// heartbeats.
// Run: build*/bin/bench_server_load [--benchmark_counters_tabular=true]
//   KELVIRA_LOAD_PLAYERS (500), KELVIRA_LOAD_ROUNDS (30 per player), KELVIRA_LOAD_THINK_MS (80),
//   KELVIRA_LOAD_THINK_SPREAD (0: each pause within this percentage around the think time),
//   KELVIRA_LOAD_THREADS (2: the bot players' event loops),
//   KELVIRA_LOAD_SERVER (another kelvira-server program to measure, e.g. an older build),
//   KELVIRA_BEAT_CONNECTIONS (100), KELVIRA_BEAT_SECONDS (5 per server), KELVIRA_BEAT_THREADS (2),
//   KELVIRA_LOAD_10K_PLAYERS (10000), KELVIRA_LOAD_10K_ROUNDS (3 rounds, or 15 heartbeats in the
//   lobby), KELVIRA_LOAD_10K_THREADS (10), KELVIRA_LOAD_10K_AT_TABLES (600),
//   KELVIRA_LOAD_PG (a PostgreSQL address for BM_ServerLoadPostgres, one and two processes, each
//   run on a fresh schema there),
//   KELVIRA_LOAD_PG_PLAYERS (300: players of the one-process PostgreSQL run),
//   KELVIRA_LOAD_PLAYERS_TWO (players of the two-process run, 1.6 times KELVIRA_LOAD_PG_PLAYERS;
//   at most 600, the number of tables).
#include "bench_env.h"
#include "bot/Connection.h"
#include "bot/LoadRun.h"
#include "bot/ProcessTime.h"
#include "epoll_beats.h"
#include "heartbeats.h"
#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using benchenv::freePort;

// A database with `players` accounts load1.. (password rahasia1) and a server configuration
// that lets them all in from one address.
void prepare(const QTemporaryDir& dir, const std::string& db, int players)
{
    const std::string room = std::to_string(std::max(1000, players + 100));
    store::Db setup(db);
    store::migrate(setup);
    const store::PwhashLimits fast{1, 8192};
    for (int i = 0; i < players; ++i)
        store::addUser(setup, "load" + std::to_string(i + 1), "rahasia1", 10'000'000, fast,
                       std::time(nullptr));
    QFile config(dir.filePath("server.ini"));
    config.open(QIODevice::WriteOnly);
    // Every bot comes from 127.0.0.1: the per-address caps would turn most of them away.
    config.write(("[General]\npwhash_ops=1\npwhash_mem_kib=8\nmax_connections=" + room +
                  "\nmax_connections_per_address=" + room +
                  "\nlogin_checks_per_address=8\nlogin_queue=" + room + "\n")
                     .c_str());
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

// Waits until a server started on port accepts connections (a start on PostgreSQL may take a
// while on a busy machine); false when it does not within a minute or its process ended.
bool waitListening(QProcess& server, quint16 port)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (server.state() == QProcess::NotRunning)
            return false;
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool open = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(probe);
        if (open)
            return true;
        QThread::msleep(20);
    }
    return false;
}

struct BeatResult
{
    double perSecond = 0, p50 = 0, p99 = 0, perCpuSecond = 0;
};

// `connections` heartbeat connections against the server process on port: a second to log in
// and warm up, then `seconds` measured.
BeatResult heartbeats(quint16 port, qint64 pid, int connections, int seconds, bool login)
{
    benchenv::EpollBeats beats(port, connections, benchenv::setting("KELVIRA_BEAT_THREADS", 2), login);
    QThread::msleep(1000);
    const double cpuBefore = bot::cpuSeconds(pid);
    beats.startMeasuring();
    QThread::msleep(static_cast<unsigned long>(seconds) * 1000);
    beats.stopMeasuring();
    const double cpu = bot::cpuSeconds(pid) - cpuBefore;
    const benchenv::BeatFigures f = beats.finish();
    BeatResult r;
    r.perSecond = static_cast<double>(f.answers) / seconds;
    r.p50 = f.p50Ms;
    r.p99 = f.p99Ms;
    r.perCpuSecond = cpu > 0 ? static_cast<double>(f.answers) / cpu : 0;
    return r;
}

// An echo server program on a free port, measured for `seconds`.
BeatResult echoBeats(const char* program, int connections, int seconds)
{
    const quint16 port = freePort();
    QProcess echo;
    echo.start(program, {QString::number(port)});
    echo.waitForStarted();
    if (!waitListening(echo, port))
        return {};
    const BeatResult r = heartbeats(port, echo.processId(), connections, seconds, false);
    echo.terminate();
    echo.waitForFinished();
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

        const BeatResult bare = echoBeats(KELVIRA_EPOLL_ECHO_BIN, connections, seconds);
        const BeatResult qt = echoBeats(KELVIRA_ECHO_BIN, connections, seconds);

        const quint16 port = freePort();
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.setStandardOutputFile(QProcess::nullDevice());
        const char* program = std::getenv("KELVIRA_LOAD_SERVER");
        server.start(program ? program : KELVIRA_SERVER_BIN,
                     {"--db", QString::fromStdString(db), "--config", dir.filePath("server.ini"), "--port",
                      QString::number(port), "--console", "off"});
        server.waitForStarted();
        if (!waitListening(server, port)) {
            state.SkipWithError("kelvira-server did not start listening");
            break;
        }
        const BeatResult ours = heartbeats(port, server.processId(), connections, seconds, true);
        server.terminate();
        server.waitForFinished();

        state.SetIterationTime(3.0 * seconds);
        state.counters["echo_per_s"] = bare.perSecond;
        state.counters["echo_p50_ms"] = bare.p50;
        state.counters["echo_p99_ms"] = bare.p99;
        state.counters["echo_per_cpu_s"] = bare.perCpuSecond;
        state.counters["qt_echo_per_s"] = qt.perSecond;
        state.counters["qt_echo_p99_ms"] = qt.p99;
        state.counters["qt_echo_per_cpu_s"] = qt.perCpuSecond;
        state.counters["ours_per_s"] = ours.perSecond;
        state.counters["ours_p50_ms"] = ours.p50;
        state.counters["ours_p99_ms"] = ours.p99;
        state.counters["ours_per_cpu_s"] = ours.perCpuSecond;
        state.counters["throughput_ratio"] = bare.perSecond > 0 ? ours.perSecond / bare.perSecond : 0;
        state.counters["p99_ratio"] = bare.p99 > 0 ? ours.p99 / bare.p99 : 0;
        // The goal's figure: heartbeats per second of server CPU time against the bare echo's.
        state.counters["per_cpu_ratio"] = bare.perCpuSecond > 0 ? ours.perCpuSecond / bare.perCpuSecond : 0;
        state.counters["per_cpu_ratio_qt"] = qt.perCpuSecond > 0 ? ours.perCpuSecond / qt.perCpuSecond : 0;
    }
}
BENCHMARK(BM_Heartbeats)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// How the players of a load run behave.
struct LoadShape
{
    int rounds = benchenv::setting("KELVIRA_LOAD_ROUNDS", 30);
    int thinkMs = benchenv::setting("KELVIRA_LOAD_THINK_MS", 80);
    int spreadPercent = benchenv::setting("KELVIRA_LOAD_THINK_SPREAD", 0);
    int threads = benchenv::setting("KELVIRA_LOAD_THREADS", 2);
    int atTables = 600; // the players after these wait in the lobby
    int lobbyBeats = 0; // heartbeats of a player in the lobby
};

// The soft limit of open descriptors raised to the hard one: a run's players are each a socket.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The shipped load against `processes` server processes on one database (SQLite when
// postgres is false); the players are spread over the processes in turn.
void serverLoad(benchmark::State& state, bool postgres, int processes, int players,
                const LoadShape& shape = LoadShape())
{
    const int rounds = shape.rounds;
    const int thinkMs = shape.thinkMs;
    const int spreadPercent = shape.spreadPercent;
    const int threads = shape.threads;
    raiseDescriptorLimit();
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
        QElapsedTimer starting;
        starting.start();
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
        // Each process listens before any player connects: a player that is refused its first
        // connection is not started again (a process that started late once lost all its players).
        bool listening = true;
        for (size_t p = 0; p < servers.size(); ++p)
            listening = waitListening(*servers[p], ports[p]) && listening;
        // How long the last process took to listen (a start on PostgreSQL waits for the database).
        state.counters["start_ms"] = static_cast<double>(starting.elapsed());
        if (!listening) {
            state.SkipWithError("a kelvira-server process did not start listening");
            break;
        }

        std::vector<bot::PlayerConfig> configs;
        for (int i = 0; i < players; ++i) {
            bot::PlayerConfig c;
            c.port = ports[static_cast<size_t>(i % processes)];
            c.name = "load" + std::to_string(i + 1);
            c.password = "rahasia1";
            const bool atTable = i < shape.atTables;
            c.table = atTable ? 1 + i % 600 : 0;
            c.rounds = atTable ? rounds : shape.lobbyBeats;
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

// 10,000 players at a person's pace on SQLite, one process: 600 at the tables (one each), the
// rest in the lobby with a heartbeat every think time, as many requests as a table player makes.
void BM_ServerLoad10k(benchmark::State& state)
{
    LoadShape shape;
    shape.rounds = benchenv::setting("KELVIRA_LOAD_10K_ROUNDS", 3);
    shape.thinkMs = 2000;
    shape.spreadPercent = 50;
    shape.threads = benchenv::setting("KELVIRA_LOAD_10K_THREADS", 10);
    shape.lobbyBeats = shape.rounds * 5;
    shape.atTables = benchenv::setting("KELVIRA_LOAD_10K_AT_TABLES", 600);
    serverLoad(state, false, 1, benchenv::setting("KELVIRA_LOAD_10K_PLAYERS", 10000), shape);
}
BENCHMARK(BM_ServerLoad10k)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
