#pragma once
// A slow, obviously correct judge of seven-card hands: every five of the seven, every card a
// joker can stand for (copies of cards in the hand included), the best pay-table row wins.

#include <array>
#include <cstdint>

namespace handref {

// Row of five natural cards (codes 1..52, copies allowed), 0 for no win.
int naturalRow(const std::array<int, 5>& codes);

// Best row of five cards that may hold jokers (53, 54).
int rowOfFive(const std::array<int, 5>& codes);

// Best row of seven cards.
int rowOfSeven(const std::array<uint8_t, 7>& cards);

// Lower rows pay more; 0 pays nothing. True when a is a better row than b.
inline bool better(int a, int b)
{
    return a != 0 && (b == 0 || a < b);
}

} // namespace handref
