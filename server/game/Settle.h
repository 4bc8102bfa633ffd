#pragma once
// The end of a round's cards and money, without storage: the unseen cards are drawn from the
// round's seed, the hand judged, a jackpot hit decided, the payout worked out and the jackpot
// figures moved. The server and the simulator both end their rounds here.

#include "game/DealWeights.h"
#include "game/Dealer.h"
#include "game/Jackpot.h"
#include "game/Payout.h"
#include "game/Seed.h"
#include "hand/BestHand.h"

#include <array>
#include <cstdint>

namespace game {

// A round's seven cards: from the seed, or the first seven of a dealer that keeps its deal
// (scripted tests).
std::array<uint8_t, 7> deal(const Seed& seed, Dealer& dealer);

struct Settled
{
    hand::BestHand best;
    Payout pay;
    // The weights the unseen cards were drawn under (none when the dealer kept its deal).
    DealWeights weights;
};

// cards: the round's seven; positions 1, 3 and 6 are drawn from the seed unless the dealer
// keeps its deal (then its numbers decide the hit too). in: what the round opened with; a
// jackpot prize is paid at in.figures. figures: the table's figures now, a paid row's returned
// to its seed. ready: the completions of the shown cards and in.fullHouseRank when worked out
// ahead.
Settled settle(std::array<uint8_t, 7>& cards, int totalBet, const DealInputs& in, JackpotFigures& figures,
               const Seed& seed, Dealer& dealer, const Completions* ready = nullptr);

} // namespace game
