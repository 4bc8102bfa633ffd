/*
 * Judges a hand by brute force, sharing no code with the evaluator it is compared with. rowOfSeven
 * leaves out each pair of cards in turn, rowOfFive replaces the jokers among the remaining five by
 * every natural card, and naturalRow names the row of five plain cards. Results travel back up
 * through better(), which keeps the best row at both levels. No state outlives a call.
 */
#include "HandReference.h"

#include <algorithm>

namespace handref {

int naturalRow(const std::array<int, 5>& codes)
{
    std::array<int, 5> ranks{};
    std::array<int, 14> count{};
    bool flush = true;
    for (size_t i = 0; i < 5; ++i) {
        // Codes run in suits of 13 with the ace first: 13 is a king, 14 the ace of the next suit.
        ranks[i] = (codes[i] - 1) % 13 + 1;
        ++count[static_cast<size_t>(ranks[i])];
        if ((codes[i] - 1) / 13 != (codes[0] - 1) / 13)
            flush = false;
    }
    std::sort(ranks.begin(), ranks.end());
    const bool distinct = std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end();
    // The ace sorts as 1, so ace-high needs its own test; ace to five passes the difference test
    // below.
    const bool broadway = distinct && ranks == std::array<int, 5>{1, 10, 11, 12, 13};
    const bool straight = broadway || (distinct && ranks[4] - ranks[0] == 4);
    // The two largest rank counts.
    int first = 0;
    int second = 0;
    for (int r = 1; r <= 13; ++r) {
        const int c = count[static_cast<size_t>(r)];
        if (c > first) {
            second = first;
            first = c;
        } else if (c > second) {
            second = c;
        }
    }
    // The tests run from the best row down and the first match returns. Five copies of one card
    // are also a flush, so five of a kind must come before row 6.
    if (flush && broadway)
        return 1;
    if (first == 5)
        return 2;
    if (flush && straight)
        return 3;
    if (first == 4)
        return 4;
    if (first == 3 && second == 2)
        return 5;
    if (flush)
        return 6;
    if (straight)
        return 7;
    if (first == 3)
        return 8;
    // Two pairs pay only when the higher is tens or better, with aces counted as 14: tens and
    // fours give row 9, nines and fours give 0.
    if (first == 2 && second == 2) {
        int high = 0;
        for (int r = 1; r <= 13; ++r)
            if (count[static_cast<size_t>(r)] == 2)
                high = std::max(high, r == 1 ? 14 : r);
        return high >= 10 ? 9 : 0;
    }
    // A lone pair pays only if it is aces.
    if (first == 2 && count[1] == 2)
        return 10;
    return 0;
}

int rowOfFive(const std::array<int, 5>& codes)
{
    std::array<size_t, 2> jokerAt{};
    int jokers = 0;
    for (size_t i = 0; i < 5; ++i)
        if (codes[i] > 52)
            jokerAt[static_cast<size_t>(jokers++)] = i;
    if (jokers == 0)
        return naturalRow(codes);
    int best = 0;
    std::array<int, 5> c = codes;
    const int combos = jokers == 1 ? 52 : 52 * 52;
    for (int k = 0; k < combos; ++k) {
        // k holds both choices as digits in base 52: k = 53 makes the first joker code 2 and the
        // second code 2.
        c[jokerAt[0]] = k % 52 + 1;
        if (jokers == 2)
            c[jokerAt[1]] = k / 52 + 1;
        const int row = naturalRow(c);
        if (better(row, best))
            best = row;
    }
    return best;
}

int rowOfSeven(const std::array<uint8_t, 7>& cards)
{
    int best = 0;
    for (int a = 0; a < 7; ++a) {
        for (int b = a + 1; b < 7; ++b) {
            std::array<int, 5> five{};
            size_t n = 0;
            for (int i = 0; i < 7; ++i)
                if (i != a && i != b)
                    five[n++] = cards[static_cast<size_t>(i)];
            const int row = rowOfFive(five);
            if (better(row, best))
                best = row;
        }
    }
    return best;
}

} // namespace handref
