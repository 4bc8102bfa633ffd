#include "game/Unseen.h"

#include "game/Jackpot.h"
#include "game/Payout.h"
#include "hand/HandEval.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace game {

namespace {

constexpr std::array<int, 4> ShownAt{0, 2, 4, 5};

// The 50 cards not shown.
std::vector<uint8_t> notShown(const std::array<uint8_t, 7>& cards)
{
    std::vector<uint8_t> rest;
    rest.reserve(50);
    for (int c = 1; c <= card::DeckSize; ++c)
        if (std::none_of(ShownAt.begin(), ShownAt.end(),
                         [&](int p) { return cards[static_cast<size_t>(p)] == c; }))
            rest.push_back(static_cast<uint8_t>(c));
    return rest;
}

int classOf(int row, bool murni, bool bonus)
{
    return row * 4 + (murni ? 2 : 0) + (bonus ? 1 : 0);
}

// 0..12 for the ranks, 13 for the jokers.
size_t rankKey(uint8_t card, const hand::detail::Tables& t)
{
    const uint64_t bits = t.cardBits[card];
    return bits == 0 ? 13 : static_cast<size_t>(std::countr_zero(bits) % 16);
}

uint32_t jokersIn(const hand::detail::Masks& m)
{
    return (m.counts >> 16) & 0xF;
}

uint32_t mostOfOneSuit(const hand::detail::Masks& m)
{
    uint32_t most = 0;
    for (int suit = 0; suit < 4; ++suit)
        most = std::max(most, (m.counts >> (4 * suit)) & 0xF);
    return most;
}

bool bonusRank(uint16_t ranks, int fullHouseRank)
{
    return fullHouseRank == 0 ? ranks != 0 : ((ranks >> (fullHouseRank - 1)) & 1) != 0;
}

} // namespace

double expectedPayout(const hand::BestHand& best, const PayBasis& basis)
{
    const int t = basis.totalBet;
    const int rank = basis.fullHouseRank;
    if (best.row == hand::NoWin)
        return 0;
    if (best.row <= hand::FourKind) {
        const JackpotFigures j{basis.figures, 0, 0};
        return payoutOf(best, t, rank, 0, prizeFor(j, best.row, t)).total();
    }
    const double plain = payoutOf(best, t, rank, 0, 0).total();
    const int weights = std::accumulate(HitWeights.begin(), HitWeights.end(), 0);
    double hit = 0;
    for (int row = 1; row <= 4; ++row)
        hit += HitWeights[static_cast<size_t>(row - 1)] * payoutOf(best, t, rank, row, 0).total();
    hit /= weights;
    return (plain * (HitChance - 1) + hit) / HitChance;
}

Completions::Completions(const std::array<uint8_t, 7>& cards, int fullHouseRank) : rest_(notShown(cards))
{
    const size_t n = rest_.size();
    const hand::detail::Tables& t = hand::detail::tables();
    keys_.resize(n);
    for (size_t c = 0; c < n; ++c) {
        keys_[c] = static_cast<uint8_t>(rankKey(rest_[c], t));
        cardsOfKey_[keys_[c]][ofKey_[keys_[c]]++] = static_cast<uint8_t>(c);
    }
    pairs_.reserve(n * (n - 1) / 2);
    const auto add = [&](hand::detail::Masks m, uint8_t card) {
        return hand::detail::Masks{m.bits | t.cardBits[card], m.counts + t.cardCount[card]};
    };
    // The masks grow a card at a time: the shown four, then the pair, then position 6.
    hand::detail::Masks shown{0, 0};
    for (int p : ShownAt)
        shown = add(shown, cards[static_cast<size_t>(p)]);
    std::array<uint8_t, 7> h = cards;
    for (size_t a = 0; a < n; ++a) {
        h[1] = rest_[a];
        const hand::detail::Masks withA = add(shown, rest_[a]);
        for (size_t b = a + 1; b < n; ++b) {
            h[3] = rest_[b];
            const hand::detail::Masks withPair = add(withA, rest_[b]);
            const hand::Row firstFive = hand::rowOf(h.data(), 5);
            const auto classWith = [&](size_t c) {
                const hand::Row row = hand::detail::rowOf(add(withPair, rest_[c]), t);
                const bool murni = row != hand::NoWin && row <= hand::FourKind && firstFive == row;
                bool bonus = false;
                if (row == hand::FullHouse) {
                    h[6] = rest_[c];
                    bonus = bonusRank(hand::fullHouseTripsRanks(h.data(), 7), fullHouseRank);
                }
                return classOf(row, murni, bonus);
            };
            // When no suit can reach five with the last card, its suit changes nothing: the class
            // depends on its rank alone and is worked out once per rank, counted as many times
            // as cards of that rank are left.
            if (mostOfOneSuit(withPair) + jokersIn(withPair) + 1 >= 5) {
                pairs_.push_back({true, static_cast<uint32_t>(perCard_.size())});
                for (size_t c = 0; c < n; ++c) {
                    if (c == a || c == b)
                        continue;
                    const int cls = classWith(c);
                    perCard_.push_back(static_cast<uint8_t>(cls));
                    ++counts_[static_cast<size_t>(cls)];
                }
                continue;
            }
            pairs_.push_back({false, static_cast<uint32_t>(byRank_.size())});
            byRank_.resize(byRank_.size() + RankKeys, 0);
            for (size_t k = 0; k < RankKeys; ++k) {
                const uint32_t count = left(k, a, b);
                if (count == 0)
                    continue;
                // A card of the rank other than the pair's: among the first three there is one.
                size_t c = cardsOfKey_[k][0];
                for (size_t e = 1; (c == a || c == b) && e < 3; ++e)
                    c = cardsOfKey_[k][e];
                const int cls = classWith(c);
                byRank_[pairs_.back().at + k] = static_cast<uint8_t>(cls);
                counts_[static_cast<size_t>(cls)] += count;
            }
        }
    }
}

uint32_t Completions::left(size_t k, size_t a, size_t b) const
{
    return ofKey_[k] - (keys_[a] == k ? 1 : 0) - (keys_[b] == k ? 1 : 0);
}

std::array<double, Completions::Classes> Completions::multipliers(const PayBasis& basis) const
{
    std::array<double, Classes> m{};
    const int rank = basis.fullHouseRank == 0 ? 1 : basis.fullHouseRank;
    PayBasis b = basis;
    b.fullHouseRank = rank;
    for (int cls = 0; cls < Classes; ++cls) {
        if (counts_[static_cast<size_t>(cls)] == 0)
            continue;
        hand::BestHand best;
        best.row = static_cast<hand::Row>(cls / 4);
        best.murni = (cls & 2) != 0;
        best.fullHouseRanks = (cls & 1) ? static_cast<uint16_t>(1u << (rank - 1)) : 0;
        m[static_cast<size_t>(cls)] = expectedPayout(best, b) / basis.totalBet;
    }
    return m;
}

std::array<uint8_t, 3> Completions::pick(int cls, uint32_t j) const
{
    // The pairs in order, each followed by the cards left for position 6 in order; past the
    // end, the last completion of all.
    const size_t n = rest_.size();
    size_t p = 0;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 1; b < n; ++b, ++p) {
            const PairClasses& pc = pairs_[p];
            uint32_t here = 0;
            if (pc.bySuit) {
                for (size_t slot = 0; slot + 2 < n; ++slot)
                    here += perCard_[pc.at + slot] == cls ? 1 : 0;
            } else {
                for (size_t k = 0; k < RankKeys; ++k)
                    if (byRank_[pc.at + k] == cls)
                        here += left(k, a, b);
            }
            if (j >= here) {
                j -= here;
                continue;
            }
            size_t slot = 0;
            for (size_t c = 0; c < n; ++c) {
                if (c == a || c == b)
                    continue;
                const uint8_t at = pc.bySuit ? perCard_[pc.at + slot] : byRank_[pc.at + keys_[c]];
                ++slot;
                if (at == cls && j-- == 0)
                    return {rest_[a], rest_[b], rest_[c]};
            }
        }
    }
    return {rest_[n - 2], rest_[n - 1], rest_[n - 3]};
}

bool canLose(const std::array<uint8_t, 7>& cards)
{
    const std::vector<uint8_t> rest = notShown(cards);
    const size_t n = rest.size();
    std::array<uint8_t, 7> h = cards;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
            for (size_t c = 0; c < n; ++c) {
                if (c == a || c == b)
                    continue;
                h[1] = rest[a];
                h[3] = rest[b];
                h[6] = rest[c];
                if (hand::rowOf7(h.data()) == hand::NoWin)
                    return true;
            }
    return false;
}

Tilt tilt(const std::array<uint32_t, Completions::Classes>& counts,
          const std::array<double, Completions::Classes>& multiplier, double cap)
{
    Tilt t;
    double lowest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < counts.size(); ++k)
        if (counts[k])
            lowest = std::min(lowest, multiplier[k]);
    // The weighted mean for exp(-theta * (m - lowest)), which falls as theta grows.
    const auto meanAt = [&](double theta, std::array<double, Completions::Classes>& w) {
        double sum = 0, paid = 0;
        for (size_t k = 0; k < counts.size(); ++k) {
            w[k] = counts[k] ? std::exp(-theta * (multiplier[k] - lowest)) : 0;
            sum += counts[k] * w[k];
            paid += counts[k] * w[k] * multiplier[k];
        }
        return paid / sum;
    };
    t.uniformMean = meanAt(0, t.weight);
    t.mean = t.uniformMean;
    if (t.uniformMean <= cap)
        return t;
    if (lowest >= cap) {
        for (size_t k = 0; k < counts.size(); ++k)
            t.weight[k] = counts[k] && multiplier[k] == lowest ? 1 : 0;
        t.mean = lowest;
        return t;
    }
    double lo = 0, hi = 1;
    while (meanAt(hi, t.weight) > cap)
        hi *= 2;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (meanAt(mid, t.weight) > cap ? lo : hi) = mid;
    }
    t.mean = meanAt(hi, t.weight); // the upper end: never above the cap
    return t;
}

Tilt chooseUnseen(std::array<uint8_t, 7>& cards, const PayBasis& basis, double cap, Dealer& dealer)
{
    const Completions all(cards, basis.fullHouseRank);
    const Tilt t = tilt(all.counts(), all.multipliers(basis), cap);
    double total = 0;
    for (int k = 0; k < Completions::Classes; ++k)
        total += all.counts()[static_cast<size_t>(k)] * t.weight[static_cast<size_t>(k)];
    double u = dealer.fraction() * total;
    int cls = -1;
    for (int k = 0; k < Completions::Classes; ++k) {
        const double share = all.counts()[static_cast<size_t>(k)] * t.weight[static_cast<size_t>(k)];
        if (share <= 0)
            continue;
        cls = k; // the last class with weight takes what rounding leaves over
        if (u < share)
            break;
        u -= share;
    }
    std::array<uint8_t, 3> c = all.pick(cls, dealer.uniform(all.counts()[static_cast<size_t>(cls)]));
    if (dealer.uniform(2) == 1)
        std::swap(c[0], c[1]);
    cards[1] = c[0];
    cards[3] = c[1];
    cards[6] = c[2];
    return t;
}

} // namespace game
