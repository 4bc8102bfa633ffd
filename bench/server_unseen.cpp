// The work a round's cards take: dealing shown cards that can still lose from a seed, and
// drawing the unseen cards under the deal weights (the counts of the shown cards looked up in
// the table compiled in); the result alone for rounds already dealt; and the weights and the
// draw alone, the counts in hand.
// Run: build*/bin/bench_server_unseen (items_per_second is results per second on one core).
#include "game/Dealer.h"
#include "game/SeededDeal.h"
#include "proto/JackpotDigits.h"
#include "proto/Rooms.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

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

// The result of a round: the counts looked up, the weights and the draw.
void BM_ResultWithCountsKept(benchmark::State& state)
{
    const game::DealInputs in{7, jackpot::Seed, 95};
    std::vector<std::pair<game::Seed, std::array<uint8_t, 7>>> rounds;
    game::Seed seed = game::randomSeed();
    for (int i = 0; i < 256; ++i) {
        seed = game::hashOf(seed);
        rounds.emplace_back(seed, game::dealFrom(seed));
    }
    size_t k = 0;
    for (auto _ : state) {
        std::array<uint8_t, 7> cards = rounds[k].second;
        benchmark::DoNotOptimize(game::chooseUnseen(cards, in, rounds[k].first).mean);
        k = (k + 1) % rounds.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ResultWithCountsKept)->Unit(benchmark::kMicrosecond);

// The result with the counts already in hand: the weights and the draw.
void BM_ResultWithCompletionsReady(benchmark::State& state)
{
    const game::DealInputs in{7, jackpot::Seed, 95};
    std::vector<std::pair<game::Seed, std::array<uint8_t, 7>>> rounds;
    std::vector<std::unique_ptr<game::Completions>> ready;
    game::Seed seed = game::randomSeed();
    for (int i = 0; i < 64; ++i) {
        seed = game::hashOf(seed);
        rounds.emplace_back(seed, game::dealFrom(seed));
        ready.push_back(std::make_unique<game::Completions>(rounds.back().second, in.fullHouseRank));
    }
    size_t k = 0;
    for (auto _ : state) {
        std::array<uint8_t, 7> cards = rounds[k].second;
        benchmark::DoNotOptimize(game::chooseUnseen(cards, in, rounds[k].first, ready[k].get()).mean);
        k = (k + 1) % rounds.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ResultWithCompletionsReady)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
