#pragma once
// How the server worked out a round's completions before they were counted once per set of
// shown cards: every pair of unseen cards walked and its classes kept for the draw. Kept word
// for word as the yardstick of the counts and the draw; nothing outside the tests calls it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace unseenbefore {

// The completions of the shown cards (positions 0, 2, 4 and 5), grouped into classes by what
// they pay: the row, MURNI and the full-house bonus. Positions 1 and 3 are counted as one
// unordered pair: both lie in the first five, so their order never changes the payout.
class Completions
{
  public:
    static constexpr int Classes = 11 * 4;

    Completions(const std::array<uint8_t, 7>& cards, int fullHouseRank);

    const std::array<uint32_t, Classes>& counts() const { return counts_; }
    // The j-th completion (0-based) of a class: the pair for positions 1 and 3, then position 6.
    std::array<uint8_t, 3> pick(int cls, uint32_t j) const;

  private:
    static constexpr size_t RankKeys = 14; // the thirteen ranks and the jokers

    // The classes of one pair's completions, the pairs in the order of the loops over rest_:
    // per rank of the last card when its suit cannot matter, else per card (n - 2, in order).
    struct PairClasses
    {
        bool bySuit = false;
        uint32_t at = 0; // into byRank_ (RankKeys entries) or perCard_ (n - 2 entries)
    };
    // How many of the cards left for position 6 have the rank key k, a and b taken out.
    uint32_t left(size_t k, size_t a, size_t b) const;

    std::vector<uint8_t> rest_;                                 // the cards not shown, ascending
    std::vector<uint8_t> keys_;                                 // the rank key of each card of rest_
    std::array<uint32_t, RankKeys> ofKey_{};                    // cards of each rank key in rest_
    std::array<std::array<uint8_t, 4>, RankKeys> cardsOfKey_{}; // their places in rest_
    std::vector<PairClasses> pairs_;
    std::vector<uint8_t> byRank_;
    std::vector<uint8_t> perCard_;
    std::array<uint32_t, Classes> counts_{};
};

} // namespace unseenbefore
