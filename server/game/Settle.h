#pragma once
// The end of a round's cards and money, without storage: the unseen cards are chosen, the
// hand judged, a jackpot hit drawn, the payout worked out and the jackpot figures moved.
// The server and the simulator both end their rounds here.

#include "game/Dealer.h"
#include "game/Jackpot.h"
#include "game/Payout.h"
#include "game/Unseen.h"
#include "hand/BestHand.h"

#include <array>
#include <cstdint>

namespace game {

// A round's seven cards from a fresh shuffle, shuffled again while the four shown cards
// (positions 0, 2, 4 and 5) would win whatever came with them. Every set of shown cards can
// then still lose, so the tilt can hold its mean at the cap, and no information a player ever
// has promises more than the cap. A dealer that keeps its deal gets its first deck.
std::array<uint8_t, 7> deal(Dealer& dealer);

struct Settled
{
    hand::BestHand best;
    Payout pay;
    // The mean payout per credit bet that the shown cards had under the tilt; negative when
    // the dealer kept its deal.
    double shownMean = -1;
};

// cards: the round's seven; positions 1, 3 and 6 are replaced by the chosen ones unless the
// dealer keeps its deal. cap: the highest mean payout per credit bet the shown cards may have.
// ready: the completions of the shown cards and fullHouseRank when worked out ahead.
Settled settle(std::array<uint8_t, 7>& cards, int totalBet, int fullHouseRank, JackpotFigures& figures,
               double cap, Dealer& dealer, const Completions* ready = nullptr);

} // namespace game
