// Evaluator throughput on random seven-card hands dealt from the full deck, jokers included,
// against OMPEval's seven-card rank (no jokers) in the same process when the build has it
// (KELVIRA_OMPEVAL_DIR: an OMPEval source tree).
// Run: build*/bin/bench_server_hand (items_per_second is evaluations per second on one core).
// After the benchmarks it times the two in interleaved pairs (reference, ours, ...; pairs from
// KELVIRA_BENCH_PAIRS, 9 by default, after one pass of each not counted) and prints the min and
// median ratio of our hands per CPU second to the reference's, against the goal (>= 1.0).
#include "bench_env.h"
#include "hand/BestHand.h"
#include "hand/HandEval.h"

#include <benchmark/benchmark.h>

#if KELVIRA_OMPEVAL
#include <omp/HandEvaluator.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr size_t PoolSize = size_t{1} << 20;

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

const std::vector<std::array<uint8_t, 7>>& pool(bool withJokers)
{
    static const auto with = randomHands(PoolSize, true);
    static const auto without = randomHands(PoolSize, false);
    return withJokers ? with : without;
}

void rowOf7(benchmark::State& state, bool withJokers)
{
    const auto& hands = pool(withJokers);
    size_t i = 0;
    unsigned sum = 0;
    for (auto _ : state) {
        sum += hand::rowOf7(hands[i].data());
        i = (i + 1) & (PoolSize - 1);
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

#if KELVIRA_OMPEVAL
unsigned oursOver(const std::vector<std::array<uint8_t, 7>>& hands)
{
    unsigned sum = 0;
    for (const auto& h : hands)
        sum += hand::rowOf7(h.data());
    return sum;
}

// The natural hands in OMPEval's card numbers (4 * rank + suit, deuce 0 .. ace 12).
const std::vector<std::array<uint8_t, 7>>& ompPool()
{
    static const auto hands = [] {
        std::vector<std::array<uint8_t, 7>> out = pool(false);
        for (auto& h : out)
            for (uint8_t& c : h)
                c = static_cast<uint8_t>(4 * card::highBitOf(card::rankOf(c)) + card::suitOf(c));
        return out;
    }();
    return hands;
}

const omp::HandEvaluator& ompEvaluator()
{
    static const omp::HandEvaluator e;
    return e;
}

inline uint16_t ompRank(const omp::HandEvaluator& e, const std::array<uint8_t, 7>& h)
{
    const omp::Hand x = omp::Hand::empty() + omp::Hand(h[0]) + omp::Hand(h[1]) + omp::Hand(h[2]) +
                        omp::Hand(h[3]) + omp::Hand(h[4]) + omp::Hand(h[5]) + omp::Hand(h[6]);
    return e.evaluate(x);
}

unsigned referenceOver(const std::vector<std::array<uint8_t, 7>>& hands)
{
    const omp::HandEvaluator& e = ompEvaluator();
    unsigned sum = 0;
    for (const auto& h : hands)
        sum += ompRank(e, h);
    return sum;
}

void BM_OMPEval_NoJokers(benchmark::State& state)
{
    const auto& hands = ompPool();
    const omp::HandEvaluator& e = ompEvaluator();
    size_t i = 0;
    unsigned sum = 0;
    for (auto _ : state) {
        sum += ompRank(e, hands[i]);
        i = (i + 1) & (PoolSize - 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OMPEval_NoJokers);

// The two agree where the rows are poker classes (natural hands): a check that the reference is
// the evaluator it claims to be.
bool referenceAgrees()
{
    const auto& ours = pool(false);
    const auto& theirs = ompPool();
    const omp::HandEvaluator& e = ompEvaluator();
    // Our rows 1 to 8 by OMPEval's class (its value / 4096): 9 straight flush .. 4 three of a kind;
    // the classes below three of a kind are rows 0, 9 or 10.
    constexpr std::array<int, 11> classOfRow{0, 9, 0, 9, 8, 7, 6, 5, 4, 0, 0};
    for (size_t i = 0; i < ours.size(); ++i) {
        const int cls = ompRank(e, theirs[i]) >> 12;
        if (classOfRow[hand::rowOf7(ours[i].data())] != (cls >= 4 ? cls : 0))
            return false;
    }
    return true;
}
#endif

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

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per hand of passes over the pool.
template <typename F> double perHand(F&& over, const std::vector<std::array<uint8_t, 7>>& hands)
{
    constexpr int Passes = 4;
    const double start = cpuSeconds();
    unsigned sum = 0;
    for (int p = 0; p < Passes; ++p)
        sum += over(hands);
    const double spent = cpuSeconds() - start;
    benchmark::DoNotOptimize(sum);
    return spent / (Passes * static_cast<double>(hands.size()));
}

void comparePairs()
{
#if KELVIRA_OMPEVAL
    if (!referenceAgrees()) {
        std::printf("the reference disagrees with our rows on natural hands: no ratio\n");
        return;
    }
    const int pairs = std::max(1, benchenv::setting("KELVIRA_BENCH_PAIRS", 9));
    // One pass of each first, not counted: the first pass over a pool pays the page faults of
    // the table pages its hands had not reached yet (ours with jokers reaches rows of sums that
    // the check above did not), which is no cost of an evaluation.
    perHand(referenceOver, ompPool());
    perHand(oursOver, pool(true));
    std::vector<double> ratios;
    for (int p = 0; p < pairs; ++p) {
        const double reference = perHand(referenceOver, ompPool());
        const double ours = perHand(oursOver, pool(true));
        ratios.push_back(reference / ours);
        std::printf("pair %d: OMPEval %.1f M hands/s, ours with jokers %.1f M hands/s, ratio %.3f\n", p + 1,
                    1e-6 / reference, 1e-6 / ours, reference / ours);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("seven-card row with jokers against OMPEval (no jokers), %d pairs: min %.3fx, median %.3fx "
                "(goal >= 1.0x)\n",
                pairs, ratios.front(), ratios[ratios.size() / 2]);
#else
    std::printf("built without OMPEval (configure with -DKELVIRA_OMPEVAL_DIR=<an OMPEval source tree>): "
                "no ratio against the reference (goal >= 1.0x)\n");
#endif
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comparePairs();
    return 0;
}
