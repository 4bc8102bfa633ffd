// The work a round's result adds for the return-to-player cap: dealing shown cards that can
// still lose, and choosing the unseen cards under the tilt (58,800 completions evaluated).
// Run: build*/bin/bench_server_unseen (items_per_second is results per second on one core).
#include "game/Dealer.h"
#include "game/Settle.h"
#include "game/Unseen.h"
#include "proto/JackpotDigits.h"
#include "proto/Rooms.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DealAndChooseUnseen(benchmark::State& state)
{
    game::preferUserSpaceRandom();
    game::SodiumDealer dealer;
    const game::PayBasis basis{200, 7, jackpot::Seed};
    for (auto _ : state) {
        std::array<uint8_t, 7> cards = game::deal(dealer);
        benchmark::DoNotOptimize(game::chooseUnseen(cards, basis, 0.95, dealer).mean);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DealAndChooseUnseen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
