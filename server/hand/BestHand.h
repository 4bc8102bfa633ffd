#pragma once
// The result of a round's seven cards: the row, which five cards make it (so which two are
// spare), whether it was already complete in the first five cards (MURNI), and the ranks a
// full house's three of a kind can take.

#include "hand/HandEval.h"

#include <array>
#include <cstdint>

namespace hand {

struct BestHand
{
    Row row = NoWin;
    // Zero-based positions of the two cards outside the chosen five; -1 when there is no win.
    std::array<int, 2> spare{-1, -1};
    // A hand of rows 1 to 4 already complete in positions 0 to 4.
    bool murni = false;
    // For a full house: bit r - 1 set when rank r can be its three of a kind.
    uint16_t fullHouseRanks = 0;
};

// cards: the seven codes in position order 0..6, all different and valid.
BestHand bestHand(const std::array<uint8_t, 7>& cards);

// A comparable strength of five cards among hands of the same row: the poker class with its
// kickers, jokers taking the cards that make it strongest. Used to choose among equal fives.
uint32_t strengthOf5(const uint8_t* cards);

} // namespace hand
