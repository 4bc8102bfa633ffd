/*
 * Proves a sure win by exhaustion: the codes not yet seen are listed in rising order, and a
 * recursion fills the free places with each combination of them until one seven loses or none is
 * left.
 */
#include "sim/Sure.h"

#include "hand/HandEval.h"
#include "proto/Cards.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

// Fills hand[at..6] with increasing picks from rest[from..]; false as soon as one loses.
bool allWin(std::array<uint8_t, 7>& hand, size_t at, const std::vector<uint8_t>& rest, size_t from)
{
    if (at == hand.size())
        return hand::rowOf7(hand.data()) != hand::NoWin;
    // Stops while enough cards remain for the free places: with 5 free and 52 left, i ends at 47.
    for (size_t i = from; i + (hand.size() - at) <= rest.size(); ++i) {
        hand[at] = rest[i];
        if (!allWin(hand, at + 1, rest, i + 1))
            return false;
    }
    return true;
}

} // namespace

bool sureWin(const std::vector<uint8_t>& seen)
{
    std::array<uint8_t, 7> hand{};
    std::copy(seen.begin(), seen.end(), hand.begin());
    std::vector<uint8_t> rest;
    for (int c = 1; c <= card::DeckSize; ++c)
        if (std::find(seen.begin(), seen.end(), c) == seen.end())
            rest.push_back(static_cast<uint8_t>(c));
    return allWin(hand, seen.size(), rest, 0);
}

} // namespace sim
