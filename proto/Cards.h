#pragma once
// Card codes as they travel and as the client draws them: 1 to 52 by suit rows (spades, hearts,
// diamonds, clubs), ace to king within a row; 53 the black joker, 54 the red joker; 0 no card.
// The picture cell of a card in a card strip is its code - 1.

namespace card {

constexpr int NoCard = 0;
constexpr int BlackJoker = 53;
constexpr int RedJoker = 54;
constexpr int DeckSize = 54;
constexpr int BackCell = 54; // the card back in every card strip

constexpr bool isCard(int code)
{
    return code >= 1 && code <= DeckSize;
}
constexpr bool isJoker(int code)
{
    return code == BlackJoker || code == RedJoker;
}
constexpr bool isNatural(int code)
{
    return code >= 1 && code <= 52;
}
// 0 spades, 1 hearts, 2 diamonds, 3 clubs; -1 for a joker or no card.
constexpr int suitOf(int code)
{
    return isNatural(code) ? (code - 1) / 13 : -1;
}
// 1 ace, 2..10, 11 jack, 12 queen, 13 king; 0 for a joker or no card.
constexpr int rankOf(int code)
{
    return isNatural(code) ? (code - 1) % 13 + 1 : 0;
}
// The strip cell showing the card; -1 for no card.
constexpr int cellOf(int code)
{
    return isCard(code) ? code - 1 : -1;
}
// Bit index of a rank with the ace high: deuce 0 ... king 11, ace 12.
constexpr int highBitOf(int rank)
{
    return (rank + 11) % 13;
}
constexpr int codeOf(int suit, int rank)
{
    return suit * 13 + rank;
}

} // namespace card
