// Evaluator throughput on random seven-card hands dealt from the full deck, jokers included.
// Run: build*/bin/bench_server_hand (items_per_second is evaluations per second on one core).
#include "hand/BestHand.h"
#include "hand/HandEval.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

namespace {

// A pool of hands large enough to defeat the branch predictor and small enough for the cache
// not to be the thing measured.
std::vector<std::array<uint8_t, 7>> randomHands(size_t n, bool withJokers)
{
    std::mt19937_64 rng(20240601);
    std::array<uint8_t, 54> deck{};
    std::iota(deck.begin(), deck.end(), uint8_t{1});
    const size_t deckSize = withJokers ? 54 : 52;
    std::vector<std::array<uint8_t, 7>> hands(n);
    for (auto& h : hands) {
        for (size_t k = 0; k < 7; ++k) {
            std::uniform_int_distribution<size_t> pick(k, deckSize - 1);
            std::swap(deck[k], deck[pick(rng)]);
            h[k] = deck[k];
        }
    }
    return hands;
}

void rowOf7(benchmark::State& state, bool withJokers)
{
    const auto hands = randomHands(1 << 20, withJokers);
    size_t i = 0;
    unsigned sum = 0;
    for (auto _ : state) {
        sum += hand::rowOf7(hands[i].data());
        i = (i + 1) & ((1 << 20) - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_RowOf7_WithJokers(benchmark::State& state)
{
    rowOf7(state, true);
}
BENCHMARK(BM_RowOf7_WithJokers);

void BM_RowOf7_NoJokers(benchmark::State& state)
{
    rowOf7(state, false);
}
BENCHMARK(BM_RowOf7_NoJokers);

// The full result of a round (row, chosen five, MURNI): once per round, not the hot path.
void BM_BestHand_WithJokers(benchmark::State& state)
{
    const auto hands = randomHands(1 << 16, true);
    size_t i = 0;
    unsigned sum = 0;
    for (auto _ : state) {
        sum += static_cast<unsigned>(hand::bestHand(hands[i]).spare[0]);
        i = (i + 1) & ((1 << 16) - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_BestHand_WithJokers);

} // namespace

BENCHMARK_MAIN();
