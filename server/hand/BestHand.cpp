/*
 * Finds the pay-table row of seven cards, then picks which five of them make it. The row comes
 * first, from all seven; unless the first five already hold a murni hand, every pair of cards is
 * left out in turn and the strongest five of that same row wins. Strength is one comparable
 * number, and jokers are resolved by trying substitutes for them. Nothing is kept between calls.
 */
#include "hand/BestHand.h"

#include <algorithm>

namespace hand {

namespace {

// Class and kickers of five natural cards given by high rank (2..14) and suit; duplicates
// allowed (a joker may copy a card in the hand). Larger is stronger.
uint32_t naturalStrength(const std::array<int, 5>& ranks, const std::array<int, 5>& suits)
{
    std::array<int, 15> count{};
    for (int r : ranks)
        ++count[static_cast<std::size_t>(r)];
    // Ranks ordered by count, then by rank, both descending.
    std::array<int, 5> order{};
    int n = 0;
    // The count starts at 5 because jokers may copy a rank the hand holds, as with four kings and
    // a joker.
    for (int c = 5; c >= 1; --c)
        for (int r = 14; r >= 2; --r)
            if (count[static_cast<std::size_t>(r)] == c)
                order[static_cast<std::size_t>(n++)] = r;
    const int distinct = n;
    const bool flush = std::all_of(suits.begin(), suits.end(), [&](int s) { return s == suits[0]; });
    int straightTop = 0;
    // With five different ranks in descending order, a span of 4 means they are consecutive. The
    // wheel is the exception, as its ace sorts first: 14, 5, 4, 3, 2.
    if (distinct == 5) {
        if (order[0] - order[4] == 4)
            straightTop = order[0];
        else if (order[0] == 14 && order[1] == 5)
            straightTop = 5; // the wheel
    }
    int cls = 0;
    const int c0 = count[static_cast<std::size_t>(order[0])];
    const int c1 = distinct > 1 ? count[static_cast<std::size_t>(order[1])] : 0;
    if (c0 == 5)
        cls = 9;
    else if (straightTop && flush)
        cls = 8;
    else if (c0 == 4)
        cls = 7;
    else if (c0 == 3 && c1 == 2)
        cls = 6;
    else if (flush)
        cls = 5;
    else if (straightTop)
        cls = 4;
    else if (c0 == 3)
        cls = 3;
    else if (c0 == 2 && c1 == 2)
        cls = 2;
    else if (c0 == 2)
        cls = 1;
    // The class sits above five 4-bit kicker fields, so it outweighs any kickers. Kings full of
    // fives give class 6, then 13, then 5.
    uint32_t value = static_cast<uint32_t>(cls) << 20;
    // A straight is ranked by its top alone; with its kickers the wheel would lead with 14 and
    // beat a six-high straight.
    if (straightTop)
        return value | static_cast<uint32_t>(straightTop);
    for (int i = 0; i < distinct; ++i)
        value |= static_cast<uint32_t>(order[static_cast<std::size_t>(i)]) << (16 - 4 * i);
    return value;
}

int highRank(int code)
{
    const int r = card::rankOf(code);
    return r == 1 ? 14 : r;
}

} // namespace

// At most two jokers fit, as jokerAt has two slots. Only the jokers' slots are rewritten between
// tries; the natural cards stay put.
uint32_t strengthOf5(const uint8_t* cards)
{
    std::array<int, 5> ranks{};
    std::array<int, 5> suits{};
    std::array<int, 2> jokerAt{};
    int jokers = 0;
    int firstSuit = -1;
    bool oneSuit = true;
    for (int i = 0; i < 5; ++i) {
        if (card::isJoker(cards[i])) {
            jokerAt[static_cast<std::size_t>(jokers++)] = i;
            continue;
        }
        ranks[static_cast<std::size_t>(i)] = highRank(cards[i]);
        suits[static_cast<std::size_t>(i)] = card::suitOf(cards[i]);
        if (firstSuit < 0)
            firstSuit = card::suitOf(cards[i]);
        else if (suits[static_cast<std::size_t>(i)] != firstSuit)
            oneSuit = false;
    }
    if (jokers == 0)
        return naturalStrength(ranks, suits);
    // A joker's suit only matters for a flush: try the suit of the others (when they share
    // one) and one suit that breaks the flush.
    const std::array<int, 2> suitChoices{oneSuit && firstSuit >= 0 ? firstSuit : 0,
                                         oneSuit && firstSuit >= 0 ? (firstSuit + 1) % 4 : 0};
    const int suitCount = oneSuit && firstSuit >= 0 ? 2 : 1;
    uint32_t best = 0;
    const int combos = jokers == 1 ? 13 * suitCount : 13 * suitCount * 13 * suitCount;
    for (int k = 0; k < combos; ++k) {
        // k is read as one digit per joker, in base 13 or 26. With two jokers and two suits, k =
        // 30 gives digits 4 and 1: a six and a three, both in the first suit choice.
        int rest = k;
        for (int j = 0; j < jokers; ++j) {
            const std::size_t at = static_cast<std::size_t>(jokerAt[static_cast<std::size_t>(j)]);
            const int choice = rest % (13 * suitCount);
            rest /= 13 * suitCount;
            ranks[at] = choice % 13 + 2;
            suits[at] = suitChoices[static_cast<std::size_t>(choice / 13)];
        }
        best = std::max(best, naturalStrength(ranks, suits));
    }
    return best;
}

BestHand bestHand(const std::array<uint8_t, 7>& cards)
{
    BestHand result;
    result.row = rowOf7(cards.data());
    if (result.row == NoWin)
        return result;
    const bool firstFive = rowOf(cards.data(), 5) == result.row;
    result.murni = firstFive && result.row <= FourKind;
    // Taken from all seven cards, since more than one rank may serve: K K K 9 9 9 2 allows kings
    // and nines.
    if (result.row == FullHouse)
        result.fullHouseRanks = fullHouseTripsRanks(cards.data(), 7);
    // A murni hand keeps the first five even when a later card would be a better kicker.
    if (result.murni) {
        result.spare = {5, 6}; // the hand stands in the first five
        return result;
    }
    uint32_t bestStrength = 0;
    bool found = false;
    for (int a = 0; a < 7; ++a) {
        for (int b = a + 1; b < 7; ++b) {
            std::array<uint8_t, 5> five{};
            int n = 0;
            for (int i = 0; i < 7; ++i)
                if (i != a && i != b)
                    five[static_cast<std::size_t>(n++)] = cards[static_cast<std::size_t>(i)];
            if (rowOf(five.data(), 5) != result.row)
                continue;
            const uint32_t strength = strengthOf5(five.data());
            // Only a strictly stronger five replaces the choice, so on a tie the pair met first
            // stays spare.
            if (!found || strength > bestStrength) {
                bestStrength = strength;
                result.spare = {a, b};
                found = true;
            }
        }
    }
    return result;
}

} // namespace hand
