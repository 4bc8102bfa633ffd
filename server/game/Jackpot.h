#pragma once
// The four jackpot figures of a table, in table credits: every bet feeds them, a paid prize
// returns its figure to the seed.

#include "proto/JackpotDigits.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace game {

struct JackpotFigures
{
    std::array<int, 4> figure{}; // royal, five of a kind, straight flush, four of a kind
    int carryRoyal = 0;          // bet credits not yet worth one royal credit
    int carryOther = 0;          // the same for the other three
};

// One credit per 20 bet to the royal figure, one per 50 to each other, remainders carried,
// no figure past its cap.
inline void feed(JackpotFigures& j, int bet)
{
    if (bet <= 0)
        return;
    j.carryRoyal += bet;
    j.figure[0] = std::min(jackpot::Cap[0], j.figure[0] + j.carryRoyal / 20);
    j.carryRoyal %= 20;
    j.carryOther += bet;
    for (size_t k = 1; k < 4; ++k)
        j.figure[k] = std::min(jackpot::Cap[k], j.figure[k] + j.carryOther / 50);
    j.carryOther %= 50;
}

// The prize of jackpot row 1..4 for a total bet: the figure scaled to a full bet of 200.
inline int prizeFor(const JackpotFigures& j, int row, int totalBet)
{
    if (row < 1 || row > 4)
        return 0;
    return j.figure[static_cast<size_t>(row - 1)] * totalBet / 200;
}

// A jackpot hit: one winning round in HitChance of rows 5 to 10 moves to row 1, 2, 3 or 4 with
// these weights (out of their sum, 15): the bigger the row, the rarer.
inline constexpr uint32_t HitChance = 500;
inline constexpr std::array<int, 4> HitWeights{1, 2, 4, 8};

// A jackpot hit drawn from numbers (anything with uniform(bound)): 0 for none, else its row.
template <typename Numbers> int drawHit(Numbers& numbers)
{
    if (numbers.uniform(HitChance) != 0)
        return 0;
    int weights = 0;
    for (int w : HitWeights)
        weights += w;
    int r = static_cast<int>(numbers.uniform(static_cast<uint32_t>(weights)));
    for (int row = 1; row < 4; ++row) {
        r -= HitWeights[static_cast<size_t>(row - 1)];
        if (r < 0)
            return row;
    }
    return 4;
}

inline void paidOut(JackpotFigures& j, int row)
{
    if (row >= 1 && row <= 4)
        j.figure[static_cast<size_t>(row - 1)] = jackpot::Seed[static_cast<size_t>(row - 1)];
}

} // namespace game
