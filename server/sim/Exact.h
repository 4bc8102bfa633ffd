#pragma once
// The deal's figures counted exactly: every ordering of shown cards that matters (positions 0,
// 2 and 4 as a set, position 5 apart), up to a renaming of suits and of the two jokers, with
// every completion of each by its class and weight. No sampling.

#include "game/DealWeights.h"

#include <array>
#include <cstdint>

namespace sim {

struct ExactFigures
{
    int64_t shownSets = 0; // distinct sets worked out
    double kept = 0;       // the chance a fair deal of the shown cards can still lose
    double largestGap = 0; // the largest |mean - R| of any kept shown set, at the full bet
    double fullBet = 0;    // the return betting the full bet every round
    // The return betting the first 1 to 4 steps at the max bet (step 1 only: opening early).
    std::array<double, 4> bySteps{};
    double withDoubleUp = 0;              // the full bet, every win up to the stake limit staked once (a bet)
    double withDoubleUpOverRoundBets = 0; // the same over the rounds' bets alone
    std::array<double, 11> rows{};        // the final hand's row, rows 0 (no win) to 10
    std::array<double, 11> fairRows{};    // the same for a fair deal of 7 from 54
    double murni = 0, fairMurni = 0;
    double totalVariation = 0; // between the seven dealt and a fair deal
    // Full houses whose three of a kind can be the rank chosen, as a share of all full houses:
    // when it is chosen, when another rank is (the rank + 6, wrapping; the full houses counted
    // as when it is chosen), and in a fair deal.
    double chosenRankShare = 0, otherRankShare = 0, fairChosenRankShare = 0;
};

// in: the rank, figures, return and full bet to count with; maxBet: one step's largest bet.
ExactFigures countExactly(const game::DealInputs& in, int maxBet, int threads);

} // namespace sim
