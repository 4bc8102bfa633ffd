/*
 * Sorts the ways to fill positions 1, 3 and 6 beside four shown cards into classes of hand, prices
 * each class and finds a given completion of one. The counts come from a built-in table, or from
 * counting directly when the cards have no entry. A class number is the row times 4, plus 2 for
 * murni and 1 for a bonus full house. The counts and the walk in pick must class hands alike under
 * one full house rank, since pick uses the counts to choose its direction.
 */
#include "game/Unseen.h"

#include "game/Jackpot.h"
#include "game/Payout.h"
#include "game/UnseenTable.h"
#include "hand/HandEval.h"

#include <algorithm>
#include <numeric>

namespace game {

using unseen::classOf;
using unseen::notShown;

// The mean payout over the jackpot hit's chance. Rows up to four of a kind take their prize
// directly and no hit; for the others, were HitChance 100, a plain 10 and a mean hit of 500 would
// give (10 * 99 + 500) / 100 = 14.9.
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

namespace {

using unseen::Code;
using unseen::FullHouseCode;
using unseen::RankKeys;

// Bit rank - 1 stands for a rank: with only bit 6 set, rank 7 matches and rank 6 does not. Rank 0
// accepts any full house, and the range test guards the shift.
bool bonusRank(uint16_t ranks, int fullHouseRank)
{
    if (fullHouseRank == 0)
        return ranks != 0;
    return fullHouseRank >= 1 && fullHouseRank <= 13 && ((ranks >> (fullHouseRank - 1)) & 1) != 0;
}

// A full house's code carries its ranks in the low 13 bits instead of a class, so the same codes
// serve whichever rank earns the bonus.
int classOfCode(Code code, int fullHouseRank)
{
    if (!(code & FullHouseCode))
        return code;
    return classOf(hand::FullHouse, false, bonusRank(code & 0x1FFF, fullHouseRank));
}

// The kept counts of the shown cards' key.
unseen::ShownCounts countsOf(const std::array<uint8_t, 7>& cards)
{
    const uint32_t key = unseen::shownKey(cards);
    const auto it = std::lower_bound(unseen::tableKeys.begin(), unseen::tableKeys.end(), key);
    unseen::Record r{};
    if (it == unseen::tableKeys.end() || *it != key)
        return unseen::countAll(cards); // not a set of four distinct cards
    const size_t at = static_cast<size_t>(it - unseen::tableKeys.begin()) * unseen::Slots * 2;
    // Each count is two bytes, low byte first: 0x34, 0x12 reads as 0x1234. The casts keep a byte
    // of 0x80 or more from being sign-extended.
    for (size_t i = 0; i < unseen::Slots; ++i)
        r[i] = static_cast<uint16_t>(static_cast<uint8_t>(unseen::tableRecords[at + 2 * i]) |
                                     static_cast<uint8_t>(unseen::tableRecords[at + 2 * i + 1]) << 8);
    return unseen::fromRecord(r);
}

} // namespace

Completions::Completions(const std::array<uint8_t, 7>& cards, int fullHouseRank)
    : cards_(cards), fullHouseRank_(fullHouseRank), counts_(countsOf(cards).forRank(fullHouseRank))
{}

std::array<double, Completions::Classes> Completions::multipliers(const PayBasis& basis) const
{
    std::array<double, Classes> m{};
    // When every full house earns the bonus, rank 1 is used for both the hand and the basis, so
    // that the two still match.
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
    unseen::PairWalk walk(cards_);
    const size_t n = walk.size();
    const uint32_t total = cls >= 0 && cls < Classes ? counts_[static_cast<size_t>(cls)] : 0;
    if (j >= total)
        return {walk.card(n - 2), walk.card(n - 1), walk.card(n - 3)}; // past the end: the last of all
    // The j-th from the start is the (total - 1 - j)-th from the end: walked from the nearer end.
    const bool fromEnd = j >= total / 2;
    // Of 10 completions, j = 7 becomes 2: two are passed over from the end and the third is taken.
    if (fromEnd)
        j = total - 1 - j;
    std::array<Code, card::DeckSize> perCard{};
    // Per two ranks of a pair whose codes go by rank: its completions of the class.
    std::array<int64_t, RankKeys * RankKeys> ofRanks;
    // 0 is a real count, so -1 marks a pair of ranks not yet counted.
    ofRanks.fill(-1);
    const size_t pairs = n * (n - 1) / 2;
    size_t a = fromEnd ? n - 2 : 0, b = fromEnd ? n - 1 : 1;
    for (size_t p = 0; p < pairs; ++p) {
        const std::array<Code, RankKeys>* row = walk.codes(a, b, perCard);
        const auto classAt = [&](size_t c) {
            return classOfCode(row ? (*row)[walk.key(c)] : perCard[c], fullHouseRank_);
        };
        uint32_t here = 0;
        if (row) {
            // The smaller key goes first, so both orders of two ranks share one entry.
            const size_t ka = std::min(walk.key(a), walk.key(b)), kb = std::max(walk.key(a), walk.key(b));
            int64_t& known = ofRanks[ka * RankKeys + kb];
            if (known < 0) {
                known = 0;
                for (size_t k = 0; k < RankKeys; ++k)
                    if (classOfCode((*row)[k], fullHouseRank_) == cls)
                        known += walk.left(k, a, b);
            }
            here = static_cast<uint32_t>(known);
        } else {
            for (size_t c = 0; c < n; ++c)
                if (c != a && c != b && classAt(c) == cls)
                    ++here;
        }
        if (j < here) {
            // Third cards must be taken backwards too when walking from the end, or the same j
            // would name another completion.
            for (size_t i = 0; i < n; ++i) {
                const size_t c = fromEnd ? n - 1 - i : i;
                if (c != a && c != b && classAt(c) == cls && j-- == 0)
                    return {walk.card(a), walk.card(b), walk.card(c)};
            }
        }
        j -= here;
        // The next pair: (a, b + 1) onwards, or back from (a, b - 1).
        if (!fromEnd) {
            // With 50 unseen cards the way back runs (48, 49), (47, 49), (47, 48), (46, 49), the
            // exact reverse of the way forward.
            if (++b == n) {
                ++a;
                b = a + 1;
            }
        } else if (--b == a) {
            --a;
            b = n - 1;
        }
    }
    return {walk.card(n - 2), walk.card(n - 1), walk.card(n - 3)}; // not reached: j < total
}

namespace {

// True when a completion wins nothing, the cards not shown taken in the order of rest.
bool losesWithin(const std::array<uint8_t, 7>& cards, const std::vector<uint8_t>& rest)
{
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

} // namespace

// Class 0 wins nothing whatever the bonus rank, so the counts are used without forRank.
bool canLose(const std::array<uint8_t, 7>& cards)
{
    // Whether a completion wins nothing does not depend on the order of the shown cards.
    return countsOf(cards).classes[0] > 0;
}

// Judges hands one by one without the kept counts; with 50 unseen cards that is up to 1,225 * 48 =
// 58,800 hands when none loses.
bool canLoseByWalk(const std::array<uint8_t, 7>& cards)
{
    return losesWithin(cards, notShown(cards));
}

} // namespace game
