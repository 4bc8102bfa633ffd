#pragma once
// Card codes as the client draws them: 1 to 52 by suit rows (spades, hearts, diamonds, clubs),
// ace to king within a row; 53 the black joker, 54 the red joker; 0 no card.

#include <cstdint>

namespace hand {

constexpr int BlackJoker = 53;
constexpr int RedJoker = 54;
constexpr int DeckSize = 54;

constexpr bool isJoker(int code)
{
    return code == BlackJoker || code == RedJoker;
}
constexpr bool isValid(int code)
{
    return code >= 1 && code <= DeckSize;
}

// Suit 0 spades, 1 hearts, 2 diamonds, 3 clubs (natural cards only).
constexpr int suitOf(int code)
{
    return (code - 1) / 13;
}
// Rank 1 ace, 2..10, 11 jack, 12 queen, 13 king (natural cards only).
constexpr int rankOf(int code)
{
    return (code - 1) % 13 + 1;
}
// Bit index with the ace high: deuce 0 ... king 11, ace 12.
constexpr int highBitOf(int rank)
{
    return (rank + 11) % 13;
}
constexpr int codeOf(int suit, int rank)
{
    return suit * 13 + rank;
}

} // namespace hand
