#pragma once
// The end of a round's cards and money, without storage: the unseen cards are chosen, the
// hand judged, a jackpot hit drawn, the payout worked out and the jackpot figures moved.
// The server and the simulator both end their rounds here.

#include "game/Dealer.h"
#include "game/Jackpot.h"
#include "game/Payout.h"
#include "hand/BestHand.h"

#include <array>
#include <cstdint>

namespace game {

struct Settled
{
    hand::BestHand best;
    Payout pay;
};

// cards: the round's seven; positions 1, 3 and 6 are replaced by the chosen ones unless the
// dealer keeps its deal. cap: the highest mean payout per credit bet the shown cards may have.
Settled settle(std::array<uint8_t, 7>& cards, int totalBet, int fullHouseRank, JackpotFigures& figures,
               double cap, Dealer& dealer);

} // namespace game
