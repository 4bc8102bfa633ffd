#include "UnseenBefore.h"

#include "game/UnseenCount.h"
#include "hand/HandEval.h"

#include <algorithm>
#include <bit>

namespace unseenbefore {

namespace {

constexpr std::array<int, 4> ShownAt{0, 2, 4, 5};

int classOf(int row, bool murni, bool bonus)
{
    return row * 4 + (murni ? 2 : 0) + (bonus ? 1 : 0);
}

// 0..12 for the ranks (deuce first), 13 for the jokers.
size_t rankKey(uint8_t c)
{
    return card::isNatural(c) ? static_cast<size_t>(card::highBitOf(card::rankOf(c))) : 13;
}

bool bonusRank(uint16_t ranks, int fullHouseRank)
{
    return fullHouseRank == 0 ? ranks != 0 : ((ranks >> (fullHouseRank - 1)) & 1) != 0;
}

} // namespace

Completions::Completions(const std::array<uint8_t, 7>& cards, int fullHouseRank)
    : rest_(game::unseen::notShown(cards))
{
    const size_t n = rest_.size();
    const hand::detail::Tables& t = hand::detail::tables();
    keys_.resize(n);
    for (size_t c = 0; c < n; ++c) {
        keys_[c] = static_cast<uint8_t>(rankKey(rest_[c]));
        cardsOfKey_[keys_[c]][ofKey_[keys_[c]]++] = static_cast<uint8_t>(c);
    }
    pairs_.reserve(n * (n - 1) / 2);
    // The masks grow a card at a time: the shown four, then the pair, then position 6; the first
    // five (for MURNI) are positions 0, 2 and 4 with the pair.
    hand::Cards shown;
    for (int p : ShownAt)
        shown.add(cards[static_cast<size_t>(p)], t);
    hand::Cards shownFirst;
    for (int p : {0, 2, 4})
        shownFirst.add(cards[static_cast<size_t>(p)], t);
    // A full house can only pay the bonus when the chosen rank can make its three of a kind.
    const bool anyRank = fullHouseRank < 1 || fullHouseRank > 13;
    const int rankBit = anyRank ? 0 : card::highBitOf(fullHouseRank);
    std::array<int32_t, RankKeys * RankKeys> rowOfRanks;
    rowOfRanks.fill(-1);
    std::vector<uint32_t> rowUses; // pairs per row of byRank_
    std::array<uint8_t, 7> h = cards;
    for (size_t a = 0; a < n; ++a) {
        h[1] = rest_[a];
        const hand::Cards withA = shown.with(rest_[a], t);
        const hand::Cards firstWithA = shownFirst.with(rest_[a], t);
        for (size_t b = a + 1; b < n; ++b) {
            h[3] = rest_[b];
            const hand::Cards withPair = withA.with(rest_[b], t);
            const hand::Row firstFive = hand::rowOf(firstWithA.with(rest_[b], t), t);
            const auto classWith = [&](size_t c) {
                const hand::Cards all = withPair.with(rest_[c], t);
                const hand::Row row = hand::rowOf(all, t);
                const bool murni = row != hand::NoWin && row <= hand::FourKind && firstFive == row;
                bool bonus = false;
                if (row == hand::FullHouse) {
                    const int ofRank = all.ofRankBit(rankBit);
                    if (anyRank || (ofRank >= 1 && ofRank + all.jokers() >= 3)) {
                        h[6] = rest_[c];
                        bonus = bonusRank(hand::fullHouseTripsRanks(h.data(), 7), fullHouseRank);
                    }
                }
                return classOf(row, murni, bonus);
            };
            // When a suit can reach five with the last card, a card of that suit (or a joker)
            // is worked out on its own; a card of any other suit gives the class of its rank.
            uint32_t flushSuits = 0;
            for (int suit = 0; suit < 4; ++suit)
                if (withPair.ofSuitWithJokers(suit) + 1 >= 5)
                    flushSuits |= 1u << suit;
            if (flushSuits != 0) {
                std::array<int8_t, RankKeys> ofRank;
                ofRank.fill(-1);
                pairs_.push_back({true, static_cast<uint32_t>(perCard_.size())});
                for (size_t c = 0; c < n; ++c) {
                    if (c == a || c == b)
                        continue;
                    const int suit = card::suitOf(rest_[c]);
                    int cls;
                    if (suit >= 0 && !((flushSuits >> suit) & 1)) {
                        int8_t& known = ofRank[keys_[c]];
                        if (known < 0)
                            known = static_cast<int8_t>(classWith(c));
                        cls = known;
                    } else {
                        cls = classWith(c);
                    }
                    perCard_.push_back(static_cast<uint8_t>(cls));
                    ++counts_[static_cast<size_t>(cls)];
                }
                continue;
            }
            // Otherwise the suit of the last card changes nothing: the class depends on its rank
            // alone and is worked out once per rank, counted as many times as cards of that
            // rank are left. No flush being in reach, the pair's suits change nothing either:
            // pairs of the same two ranks share one row of classes.
            const size_t ka = std::min(keys_[a], keys_[b]), kb = std::max(keys_[a], keys_[b]);
            int32_t& row = rowOfRanks[ka * RankKeys + kb];
            if (row < 0) {
                row = static_cast<int32_t>(byRank_.size());
                byRank_.resize(byRank_.size() + RankKeys, 0);
                rowUses.push_back(0);
                for (size_t k = 0; k < RankKeys; ++k) {
                    if (left(k, a, b) == 0)
                        continue;
                    // A card of the rank other than the pair's: among the first three there is one.
                    size_t c = cardsOfKey_[k][0];
                    for (size_t e = 1; (c == a || c == b) && e < 3; ++e)
                        c = cardsOfKey_[k][e];
                    byRank_[static_cast<size_t>(row) + k] = static_cast<uint8_t>(classWith(c));
                }
            }
            pairs_.push_back({false, static_cast<uint32_t>(row)});
            // Counted below per row as if every card were left; the pair's own two come off here
            // (the sums wrap around for a moment and come out whole).
            ++rowUses[static_cast<size_t>(row) / RankKeys];
            counts_[byRank_[static_cast<size_t>(row) + keys_[a]]] -= 1;
            counts_[byRank_[static_cast<size_t>(row) + keys_[b]]] -= 1;
        }
    }
    for (size_t r = 0; r < rowUses.size(); ++r)
        for (size_t k = 0; k < RankKeys; ++k)
            counts_[byRank_[r * RankKeys + k]] += rowUses[r] * ofKey_[k];
}

uint32_t Completions::left(size_t k, size_t a, size_t b) const
{
    return ofKey_[k] - (keys_[a] == k ? 1 : 0) - (keys_[b] == k ? 1 : 0);
}

std::array<uint8_t, 3> Completions::pick(int cls, uint32_t j) const
{
    // The pairs in order, each followed by the cards left for position 6 in order; past the
    // end, the last completion of all.
    const size_t n = rest_.size();
    // Per shared row of rank classes: the completions of the class were every card left, so that
    // a pair's own share is that less its two cards.
    std::vector<uint32_t> ofRow(byRank_.size() / RankKeys, 0);
    for (size_t r = 0; r < ofRow.size(); ++r)
        for (size_t k = 0; k < RankKeys; ++k)
            if (byRank_[r * RankKeys + k] == cls)
                ofRow[r] += ofKey_[k];
    size_t p = 0;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 1; b < n; ++b, ++p) {
            const PairClasses& pc = pairs_[p];
            uint32_t here = 0;
            if (pc.bySuit) {
                for (size_t slot = 0; slot + 2 < n; ++slot)
                    here += perCard_[pc.at + slot] == cls ? 1 : 0;
            } else {
                const uint8_t* row = &byRank_[pc.at];
                here =
                    ofRow[pc.at / RankKeys] - (row[keys_[a]] == cls ? 1 : 0) - (row[keys_[b]] == cls ? 1 : 0);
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

} // namespace unseenbefore
