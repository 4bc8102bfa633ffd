/*
 * Deals seeded random hands and holds the evaluator's answers against the brute-force reference.
 * The row is compared first; for a winning hand the five cards left after removing the spares must
 * make that row by themselves, and the murni flag must fit the first five. A seed fixes the
 * generator's sequence, which drives the shuffles and the choice of joker.
 */
#include "HandSampling.h"

#include "HandReference.h"
#include "hand/BestHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

int handsampling::disagreements(int n, int forcedJokers, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> deck;
    for (int c = 1; c <= (forcedJokers == 0 ? 54 : 52); ++c)
        deck.push_back(static_cast<uint8_t>(c));
    int bad = 0;
    for (int i = 0; i < n; ++i) {
        std::shuffle(deck.begin(), deck.end(), rng);
        std::array<uint8_t, 7> cards{};
        std::copy_n(deck.begin(), 7, cards.begin());
        // The jokers overwrite the front of the hand, so a second shuffle must spread them;
        // otherwise murni would be tested only with jokers among the first five cards.
        if (forcedJokers > 0) {
            const uint8_t first = std::uniform_int_distribution<int>(0, 1)(rng) ? 53 : 54;
            cards[0] = first;
            if (forcedJokers == 2)
                cards[1] = first == 53 ? 54 : 53;
            std::shuffle(cards.begin(), cards.end(), rng);
        }

        const int expected = handref::rowOfSeven(cards);
        const hand::BestHand best = hand::bestHand(cards);
        bool ok = hand::rowOf7(cards.data()) == expected && best.row == expected;
        if (ok && expected != 0) {
            std::array<int, 5> five{};
            size_t m = 0;
            for (int p = 0; p < 7; ++p)
                if (p != best.spare[0] && p != best.spare[1])
                    five[m++] = cards[static_cast<size_t>(p)];
            ok = m == 5 && handref::rowOfFive(five) == expected;
            const std::array<int, 5> first{cards[0], cards[1], cards[2], cards[3], cards[4]};
            ok = ok && best.murni == (expected <= 4 && handref::rowOfFive(first) == expected);
        }
        if (!ok) {
            ++bad;
            ADD_FAILURE() << "hand " << int(cards[0]) << ' ' << int(cards[1]) << ' ' << int(cards[2]) << ' '
                          << int(cards[3]) << ' ' << int(cards[4]) << ' ' << int(cards[5]) << ' '
                          << int(cards[6]) << " reference row " << expected;
            // The eleventh wrong hand ends the run, so the result is at most 11.
            if (bad > 10)
                break;
        }
    }
    return bad;
}
