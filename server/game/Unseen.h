#pragma once
// The cards a player never sees before the result: positions 1 and 3 lie face down and
// position 6 comes with the result. Their completions of the shown cards are counted here by
// what they pay; game/DealWeights.h weighs them and game/SeededDeal.h draws one. Every
// completion is a real hand of distinct cards, and the row paid is its row.

#include "hand/BestHand.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// What a round pays besides its cards.
struct PayBasis
{
    int totalBet = 0;             // table credits
    int fullHouseRank = 1;        // 1 ace .. 13 king; 0 counts the bonus for any rank (bounds)
    std::array<int, 4> figures{}; // the table's jackpot figures
};

// The expected payout, in table credits, of a best hand: win, MURNI, jackpot prize, bonuses
// and the chance of a jackpot hit.
double expectedPayout(const hand::BestHand& best, const PayBasis& basis);

// The completions of the shown cards (positions 0, 2, 4 and 5), grouped into classes by what
// they pay: the row, MURNI and the full-house bonus. Positions 1 and 3 are counted as one
// unordered pair: both lie in the first five, so their order never changes the payout.
//
// The counts are worked out at build time once per set of shown cards up to a renaming of suits
// and an order of positions 0, 2 and 4 (with the full houses counted per rank their three of a
// kind can take, so that one count serves every full-house rank; game/UnseenTable.h) and only
// looked up here; pick walks the completions in order only as far as the one drawn.
class Completions
{
  public:
    static constexpr int Classes = 11 * 4;

    Completions(const std::array<uint8_t, 7>& cards, int fullHouseRank);

    const std::array<uint32_t, Classes>& counts() const { return counts_; }
    // The payout per table credit bet of each class.
    std::array<double, Classes> multipliers(const PayBasis& basis) const;
    // The j-th completion (0-based) of a class, the pairs for positions 1 and 3 in order of their
    // cards' codes, each followed by the cards left for position 6 in order: the pair, then
    // position 6. Past the end, the last completion of all.
    std::array<uint8_t, 3> pick(int cls, uint32_t j) const;

  private:
    std::array<uint8_t, 7> cards_;
    int fullHouseRank_;
    std::array<uint32_t, Classes> counts_{};
};

// The 24 renamings of the four suits (suit s becomes renaming[s]), and a card under one: what
// pays never changes under a renaming. The two jokers are alike (both become the black one), so
// a set's key, the least over the renamings, stands for every set that pays the same.
const std::array<std::array<uint8_t, 4>, 24>& suitRenamings();
uint8_t renamed(const std::array<uint8_t, 4>& renaming, int card);

// True when some completion of the shown cards wins nothing: the count of completions that win
// nothing, looked up.
bool canLose(const std::array<uint8_t, 7>& cards);
// The same, worked out every time by walking the completions until the first that loses.
bool canLoseByWalk(const std::array<uint8_t, 7>& cards);

} // namespace game
