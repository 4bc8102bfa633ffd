#pragma once
// How likely each completion of a round's shown cards is: the published weighting that makes
// every set of shown cards pay exactly the return to player on average, so that no way of
// betting on what is seen returns more or less.
//
// For the shown cards V, each completion (positions 1, 3 and 6) falls into a class of
// Completions with a payout per credit M at the room's largest total bet (the max-bet bonus
// paid when that is 200), the jackpot figures as they stood when the round opened and the
// full-house rank chosen. The weighting has two parts:
//
// 1. The floor: each class of rows 1 to 4 gets s * a times the chance a fair deal of V gives
//    it, a the row's published floor factor (MURNI's for the MURNI classes), s = min(1,
//    FloorBudget * R / A) where A is what those floors pay per credit. Shown cards that could
//    not lose are dealt again, and they hold much of a fair deal's five of a kind and MURNI,
//    so those factors are above 1. Royal flushes, five and four of a kind, straight flushes and
//    MURNI keep coming at every jackpot figure.
// 2. The tilt: the rest, 1 - (the floor's mass), goes to all classes in proportion to
//    (fair chance) * exp(-theta * S), where S is M without the full-house bonus, theta the one
//    number that brings the mean payout of the whole to R exactly (it is negative where V
//    would otherwise pay less than R). Leaving the bonus out of S gives a full house of the
//    chosen rank the same weight as any other full house.
//
// The result is one integer weight per completion of each class (the chance of a completion
// is its weight over the sum), rounded to 40 bits of the largest: the draw itself uses only
// integers.

#include "game/Unseen.h"
#include "proto/Rooms.h"

#include <array>
#include <cstdint>

namespace game {

// Published constants of the floor: the factors of rows 1 to 4 and of MURNI, and the most of
// the return the floors may take.
inline constexpr std::array<double, 5> FloorFactors{2.4, 7.0, 1.6, 1.5, 4.5};
inline constexpr double FloorBudget = 0.93;

// A room's largest total bet: its max bet at each of the four steps.
inline int fullBetOf(const rooms::Room& room)
{
    return 4 * room.maxBet;
}

// What a round's weights depend on, all fixed when the round opens.
struct DealInputs
{
    int fullHouseRank = 1;        // 1 ace .. 13 king
    std::array<int, 4> figures{}; // the table's jackpot figures when the round opened
    int rtpPercent = 95;
    int fullBet = 200; // the room's largest total bet (four steps at its max bet)
    std::array<double, 5> floorFactors = FloorFactors;
    double floorBudget = FloorBudget;
};

struct DealWeights
{
    std::array<uint64_t, Completions::Classes> perCompletion{};
    double mean = 0;       // payout per credit at the room's largest total bet under these weights
    double floorScale = 0; // s
    double theta = 0;
    bool exact = false; // false when no theta reaches R (the mean is then the nearest reached)
};

DealWeights dealWeights(const Completions& all, const DealInputs& in);

// The mean payout per credit under the weights at a total bet (below the room's largest the
// max-bet bonus may not be paid and prizes are rounded down: the mean falls below the return set).
double meanAtBet(const Completions& all, const DealWeights& w, const DealInputs& in, int totalBet);

} // namespace game
