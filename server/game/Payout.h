#pragma once
// What a finished round pays, in table credits, from its best hand and its bets.

#include "hand/BestHand.h"

namespace game {

struct Payout
{
    int row = 0;    // the hand's pay-table row
    int hitRow = 0; // a jackpot hit moves the win to this row (1..4), 0 for none
    bool murni = false;
    bool fullHouseBonusWon = false;
    int win = 0;         // the hand's win: the part a double-up may stake
    int prize = 0;       // jackpot prize of rows 1 to 4
    int maxBetBonus = 0; // rows 1 to 4 at a total bet of 200
    int fullHouseBonus = 0;

    int total() const { return win + prize + maxBetBonus + fullHouseBonus; }
};

// hitRow: the row a jackpot hit moves a winning hand of rows 5 to 10 to (0 for no hit; ignored
// for other rows). prize: the jackpot prize for rows 1 to 4 (computed by the caller from the
// table's figures). fullHouseRank: the rank the player chose with the new round (1 ace .. 13 king).
Payout payoutOf(const hand::BestHand& best, int totalBet, int fullHouseRank, int hitRow, int prize);

} // namespace game
