#pragma once
// Rounds of one room played by one strategy through the game core's settlement, without
// storage or network: the same deal, tilt, payout and jackpot figures as the server.

#include "game/DealWeights.h"
#include "game/Dealer.h"
#include "proto/JackpotDigits.h"
#include "proto/Rooms.h"
#include "sim/Ratio.h"

#include <array>
#include <cstdint>
#include <string>

namespace sim {

struct Strategy
{
    enum class Bets
    {
        All,  // bet every step
        Open, // bet step 1, then open every card
        Sure  // bet a later step only when the cards seen guarantee a win
    };
    std::string name;
    Bets bets = Bets::All;
    bool doubleUp = false; // stake every win that may be gambled once, guessing BIG
};

struct Played
{
    Ratio rtp; // paid over bet, table credits
    // The same with each round's payout replaced by its mean given the shown cards and the
    // bets (the tilt's mean, and a double-up's chance for a staked win): the same expectation,
    // far less spread.
    Ratio expected;
    double largestShownMean = 0;    // the most any round's shown cards paid on average per credit at 200
    std::array<int64_t, 11> rows{}; // rounds per row of the hand shown (0 no win)
    int64_t hits = 0;               // jackpot hits
    int64_t murni = 0;
    int64_t rounds = 0;
};

// dealer: the double-up's decks (the round's cards come from seeds).
// inputs: the return set and the floor's constants (the rank, figures and full bet are the room's).
Played play(const rooms::Room& room, const Strategy& strategy, int64_t rounds, const game::DealInputs& inputs,
            game::Dealer& dealer);

} // namespace sim
