// The work a round's cards take: dealing shown cards that can still lose from a seed, and
// drawing the unseen cards under the deal weights (58,800 completions evaluated).
// Run: build*/bin/bench_server_unseen (items_per_second is results per second on one core).
#include "game/Dealer.h"
#include "game/SeededDeal.h"
#include "proto/JackpotDigits.h"
#include "proto/Rooms.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DealAndChooseUnseen(benchmark::State& state)
{
    const game::DealInputs in{7, jackpot::Seed, 95};
    game::Seed seed = game::randomSeed();
    for (auto _ : state) {
        seed = game::hashOf(seed);
        std::array<uint8_t, 7> cards = game::dealFrom(seed);
        benchmark::DoNotOptimize(game::chooseUnseen(cards, in, seed).mean);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DealAndChooseUnseen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
