/*
 * Computes the game's return and hand frequencies by enumeration instead of by sampling. Shown
 * cards that differ only by a renaming of suits are merged into one set with a count of ways;
 * worker threads then evaluate each set under a fair deal and under the game's weights. Once all
 * have finished, the results are averaged by ways, the fair figures over every set and the
 * weighted ones over the sets that can lose.
 */
#include "sim/Exact.h"

#include "game/Jackpot.h"
#include "game/Payout.h"
#include "game/Unseen.h"
#include "proto/Cards.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <vector>

namespace sim {

namespace {

// Wins above this add nothing to the double-up stake.
constexpr int StakeLimit = 10000;
// A class index is row * 4, plus 2 for murni, plus 1 when the full house's three can be the chosen
// rank: 5 * 4 + 1 = 21 is a full house that can have it.
constexpr size_t Classes = game::Completions::Classes;

struct ShownSet
{
    // Only positions 0, 2, 4 and 5 are filled; 0 marks the cards not shown.
    std::array<uint8_t, 7> cards{};
    int64_t ways = 0; // orderings of a fair deal that give this set up to renaming
};

// The key of positions 0, 2 and 4 (as a set) and 5 under every renaming of suits; jokers alike.
uint32_t keyOf(const std::array<uint8_t, 3>& first, uint8_t fifth)
{
    using game::renamed;
    // The smallest key over all renamings stands for the whole group. The three cards are sorted
    // after renaming, which can change their order; the fifth stays apart because position 5 is
    // outside the first five that decide murni.
    uint32_t best = UINT32_MAX;
    for (const auto& r : game::suitRenamings()) {
        std::array<uint8_t, 3> k{renamed(r, first[0]), renamed(r, first[1]), renamed(r, first[2])};
        std::sort(k.begin(), k.end());
        best = std::min(best, uint32_t{k[0]} << 24 | uint32_t{k[1]} << 16 | uint32_t{k[2]} << 8 |
                                  renamed(r, fifth));
    }
    return best;
}

// Goes through 24,804 trios times 51 further cards, 1,265,004 deals. Each trio is met in one order
// only; the factor of 6 left out is the same for every set and cancels, as ways is used only in
// ratios.
std::vector<ShownSet> shownSets()
{
    std::unordered_map<uint32_t, size_t> at;
    std::vector<ShownSet> sets;
    for (int a = 1; a <= card::DeckSize; ++a)
        for (int b = a + 1; b <= card::DeckSize; ++b)
            for (int c = b + 1; c <= card::DeckSize; ++c)
                for (int d = 1; d <= card::DeckSize; ++d) {
                    if (d == a || d == b || d == c)
                        continue;
                    const std::array<uint8_t, 3> first{static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                                       static_cast<uint8_t>(c)};
                    const uint32_t key = keyOf(first, static_cast<uint8_t>(d));
                    // The index stored for a new key is the place the push_back below fills, so
                    // the two must stay together.
                    const auto [it, fresh] = at.emplace(key, sets.size());
                    if (fresh)
                        sets.push_back({{first[0], 0, first[1], 0, first[2], static_cast<uint8_t>(d), 0}, 0});
                    ++sets[it->second].ways;
                }
    return sets;
}

struct SetResult
{
    // When false, only fair is filled and the weighted figures stay 0.
    bool kept = false;
    double gap = 0, mean = 0, stake = 0;
    std::array<double, 4> bySteps{};
    std::array<double, Classes> chance{}; // under the weights
    std::array<double, Classes> fair{};
    double whenOther = 0; // full houses whose trips can be the rank, another rank chosen
};

int otherRankOf(int rank)
{
    // Moves the rank by 6 around the 13, so it never returns the same one: 1 gives 7, 8 gives 1.
    return (rank + 5) % 13 + 1;
}

SetResult work(const ShownSet& set, const game::DealInputs& in, int maxBet)
{
    SetResult out;
    const game::Completions all(set.cards, in.fullHouseRank);
    double total = 0;
    for (uint32_t n : all.counts())
        total += n;
    // Filled before the early return, because the fair figures also cover the sets that cannot
    // lose.
    for (size_t c = 0; c < Classes; ++c)
        out.fair[c] = all.counts()[c] / total;
    out.kept = game::canLose(set.cards);
    if (!out.kept)
        return out;
    const game::DealWeights w = game::dealWeights(all, in);
    double sum = 0;
    for (size_t c = 0; c < Classes; ++c) {
        // Not yet a probability: the weight of one completion times their number. The later loop
        // divides by sum.
        out.chance[c] = static_cast<double>(w.perCompletion[c]) * all.counts()[c];
        sum += out.chance[c];
    }
    // The same full houses when another rank is chosen: every full house has one weight there.
    game::DealInputs other = in;
    other.fullHouseRank = otherRankOf(in.fullHouseRank);
    const game::Completions allOther(set.cards, other.fullHouseRank);
    const game::DealWeights wOther = game::dealWeights(allOther, other);
    double sumOther = 0;
    for (size_t c = 0; c < Classes; ++c)
        sumOther += static_cast<double>(wOther.perCompletion[c]) * allOther.counts()[c];
    const size_t fullHouse = hand::FullHouse * 4;
    // The weight and the total come from the deal with the other rank, but the count comes from
    // this one, since only it separates the full houses that can have the original rank.
    out.whenOther =
        static_cast<double>(wOther.perCompletion[fullHouse]) * all.counts()[fullHouse + 1] / sumOther;
    const int t = in.fullBet;
    for (size_t c = 0; c < Classes; ++c) {
        out.chance[c] /= sum;
        const int row = static_cast<int>(c / 4);
        if (row < hand::FourKind || out.chance[c] == 0)
            continue;
        hand::BestHand best;
        best.row = static_cast<hand::Row>(row);
        best.murni = (c & 2) != 0;
        const int win = game::payoutOf(best, t, in.fullHouseRank, 0, 0).win;
        // The stake is counted per credit bet: a win of 700 on a full bet of 100 at chance 0.02
        // adds 0.14, before the factor that rows from full house on carry.
        if (win > 0 && win <= StakeLimit)
            out.stake += out.chance[c] * win * (row >= hand::FullHouse ? 1 - 1.0 / game::HitChance : 1.0) / t;
    }
    out.mean = w.mean;
    out.gap = std::abs(w.mean - in.rtpPercent / 100.0);
    // The weights stay those of the full bet in the inputs; only the bet at which they are judged
    // changes.
    for (int steps = 1; steps <= 4; ++steps)
        out.bySteps[static_cast<size_t>(steps - 1)] = game::meanAtBet(all, w, in, steps * maxBet);
    return out;
}

} // namespace

ExactFigures countExactly(const game::DealInputs& in, int maxBet, int threads)
{
    const std::vector<ShownSet> sets = shownSets();
    std::vector<SetResult> results(sets.size());
    // Hands out the indices, each to one thread. Every thread writes only the results it drew, in
    // a vector sized beforehand, so no mutex is needed.
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < std::max(threads, 1); ++i)
        pool.emplace_back([&] {
            for (size_t k; (k = next++) < sets.size();)
                results[k] = work(sets[k], in, maxBet);
        });
    // The sums below read every result, so all threads must have ended first.
    for (std::thread& t : pool)
        t.join();

    ExactFigures f;
    f.shownSets = static_cast<int64_t>(sets.size());
    double all = 0, kept = 0;
    for (size_t k = 0; k < sets.size(); ++k) {
        all += static_cast<double>(sets[k].ways);
        kept += results[k].kept ? static_cast<double>(sets[k].ways) : 0;
    }
    f.kept = kept / all;
    double stake = 0, fullHouses = 0, fairFullHouses = 0;
    const size_t fullHouse = hand::FullHouse * 4;
    for (size_t k = 0; k < sets.size(); ++k) {
        const SetResult& r = results[k];
        const double fairShare = static_cast<double>(sets[k].ways) / all;
        // The weighted figures are relative to the kept sets alone. With ways 6, 3 and 1 and the
        // last not kept, the first has a fair share of 0.6 but a share of 6 / 9.
        const double share = r.kept ? static_cast<double>(sets[k].ways) / kept : 0;
        fullHouses += share * (r.chance[fullHouse] + r.chance[fullHouse + 1]);
        fairFullHouses += fairShare * (r.fair[fullHouse] + r.fair[fullHouse + 1]);
        f.chosenRankShare += share * r.chance[fullHouse + 1];
        f.fairChosenRankShare += fairShare * r.fair[fullHouse + 1];
        f.otherRankShare += share * r.whenOther;
        for (size_t c = 0; c < Classes; ++c) {
            f.fairRows[c / 4] += fairShare * r.fair[c];
            f.rows[c / 4] += share * r.chance[c];
            if (c & 2) {
                f.fairMurni += fairShare * r.fair[c];
                f.murni += share * r.chance[c];
            }
            // Within a class every completion has one chance, so the class's difference is its
            // count times the difference of one completion's.
            f.totalVariation += std::abs(share * r.chance[c] - fairShare * r.fair[c]) / 2;
        }
        // A set that is not kept has by now added its fair figures, and its whole fair share to
        // the total variation.
        if (!r.kept)
            continue;
        f.largestGap = std::max(f.largestGap, r.gap);
        f.fullBet += share * r.mean;
        for (size_t s = 0; s < f.bySteps.size(); ++s)
            f.bySteps[s] += share * r.bySteps[s];
        stake += share * r.stake;
    }
    // A stake returns R per credit (a guess wins with half R's chance): counted as a bet of the
    // win paid, the pair returns R; over the round's bets alone, less.
    const double r = in.rtpPercent / 100.0;
    // With a full-bet return and R of 0.96 and a stake of 0.5, this stays at (0.96 + 0.48) / 1.5 =
    // 0.96, while the figure over round bets falls to 0.94.
    f.withDoubleUp = (f.fullBet + r * stake) / (1 + stake);
    f.withDoubleUpOverRoundBets = f.fullBet - (1 - r) * stake;
    // Until here these are chances per round; dividing makes them shares among full houses, so
    // 0.004 out of 0.02 becomes 0.2. It has to wait until the totals are complete.
    f.chosenRankShare /= fullHouses;
    f.otherRankShare /= fullHouses;
    f.fairChosenRankShare /= fairFullHouses;
    return f;
}

} // namespace sim
