// The game's request handling on one core without sockets: one player's rounds as fast as
// they go (each request one SQLite transaction on a real file with WAL).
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

void BM_GameRequests(benchmark::State& state)
{
    static const bool once = (game::preferUserSpaceRandom(), store::keepFreedMemory(), true);
    (void)once;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QTemporaryDir dir;
    store::Db db(dir.filePath("bench.db").toStdString());
    store::migrate(db);
    game::Settings settings;
    settings.pwhash = {1, 8192};
    store::addUser(db, "ani", "rahasia1", 2'000'000'000, settings.pwhash, std::time(nullptr));
    CountingTransport transport;
    game::SodiumDealer dealer;
    game::Game game(
        db, transport, dealer, [] { return static_cast<int64_t>(std::time(nullptr)); }, settings);
    game.opened(1);
    game.received(1, "i:ani;rahasia1;36;m;kelvira");
    game.received(1, "b:481;ani");
    const char* script[] = {"v:", "n:1", "d:2", "d:3", "d:4", "w:10"};
    size_t i = 0;
    for (auto _ : state) {
        game.received(1, script[i]);
        i = (i + 1) % std::size(script);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["answers"] = static_cast<double>(transport.answers);
}
BENCHMARK(BM_GameRequests);

// Eight players whose requests arrive together: one commit for the eight, as the server does
// with what arrives in one turn of its event loop.
void BM_GameRequestsBatched(benchmark::State& state)
{
    static const bool once = (game::preferUserSpaceRandom(), store::keepFreedMemory(), true);
    (void)once;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QTemporaryDir dir;
    store::Db db(dir.filePath("bench.db").toStdString());
    store::migrate(db);
    game::Settings settings;
    settings.pwhash = {1, 8192};
    CountingTransport transport;
    game::SodiumDealer dealer;
    game::Game game(
        db, transport, dealer, [] { return static_cast<int64_t>(std::time(nullptr)); }, settings);
    constexpr int Players = 8;
    for (int p = 1; p <= Players; ++p) {
        const std::string name = "pemain" + std::to_string(p);
        store::addUser(db, name, "rahasia1", 2'000'000'000, settings.pwhash, std::time(nullptr));
        game.opened(static_cast<game::SessionId>(p));
        game.received(static_cast<game::SessionId>(p), "i:" + name + ";rahasia1;36;m;kelvira");
        game.received(static_cast<game::SessionId>(p), "b:" + std::to_string(480 + p) + ";" + name);
    }
    const char* script[] = {"v:", "n:1", "d:2", "d:3", "d:4", "w:10"};
    size_t i = 0;
    for (auto _ : state) {
        game.beginBatch();
        for (int p = 1; p <= Players; ++p)
            game.received(static_cast<game::SessionId>(p), script[i]);
        game.endBatch();
        i = (i + 1) % std::size(script);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Players);
}
BENCHMARK(BM_GameRequestsBatched);

} // namespace

BENCHMARK_MAIN();
