// The game's request handling on one core without sockets: one player's rounds as fast as
// they go (each request one SQLite transaction on a real file with WAL), and heartbeats.
// Run: build*/bin/bench_server_game
#include "game/Dealer.h"
#include "game/Game.h"
#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <ctime>

namespace {

class CountingTransport : public game::Transport
{
  public:
    void deliver(game::SessionId, const std::string&) override { ++answers; }
    void close(game::SessionId) override {}
    int64_t answers = 0;
};

// A game on a fresh database file with players seated at tables 481 and on (room 10).
struct Bench
{
    explicit Bench(int players)
    {
        static const bool once = (game::preferUserSpaceRandom(), store::keepFreedMemory(), true);
        (void)once;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        store::migrate(db);
        settings.pwhash = {1, 8192};
        for (int p = 1; p <= players; ++p) {
            const std::string name = "pemain" + std::to_string(p);
            store::addUser(db, name, "rahasia1", 2'000'000'000, settings.pwhash, std::time(nullptr));
            game.opened(static_cast<game::SessionId>(p));
            game.received(static_cast<game::SessionId>(p), "i:" + name + ";rahasia1;36;m;kelvira");
            game.received(static_cast<game::SessionId>(p), "b:" + std::to_string(480 + p) + ";" + name);
        }
    }

    QTemporaryDir dir;
    store::Db db{dir.filePath("bench.db").toStdString()};
    game::Settings settings;
    CountingTransport transport;
    game::SodiumDealer dealer;
    game::Game game{db, transport, dealer, [] { return static_cast<int64_t>(std::time(nullptr)); }, settings};
};

// One round and a credit move, over and over: the requests one player sends.
const char* const Script[] = {"v:", "n:1", "d:2", "d:3", "d:4", "w:10"};

void BM_GameRequests(benchmark::State& state)
{
    Bench b(1);
    size_t i = 0;
    for (auto _ : state) {
        b.game.received(1, Script[i]);
        i = (i + 1) % std::size(Script);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["answers"] = static_cast<double>(b.transport.answers);
}
BENCHMARK(BM_GameRequests);

// Eight players whose requests arrive together: one commit for the eight, as the server does
// with what arrives in one turn of its event loop.
void BM_GameRequestsBatched(benchmark::State& state)
{
    constexpr int Players = 8;
    Bench b(Players);
    size_t i = 0;
    for (auto _ : state) {
        b.game.beginBatch();
        for (int p = 1; p <= Players; ++p)
            b.game.received(static_cast<game::SessionId>(p), Script[i]);
        b.game.endBatch();
        i = (i + 1) % std::size(Script);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Players);
}
BENCHMARK(BM_GameRequestsBatched);

// A seated player's heartbeats, the request sent most: its route and answer, no transaction.
void BM_GameHeartbeats(benchmark::State& state)
{
    Bench b(1);
    for (auto _ : state)
        b.game.received(1, "y:");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["answers"] = static_cast<double>(b.transport.answers);
}
BENCHMARK(BM_GameHeartbeats);

} // namespace

BENCHMARK_MAIN();
