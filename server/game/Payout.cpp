/*
 * Computes a hand's payout in table credits along one of three paths: no win, a jackpot hit, or
 * the ordinary win with its extras. Lower row numbers are the better hands.
 */
#include "game/Payout.h"

namespace game {

Payout payoutOf(const hand::BestHand& best, int totalBet, int fullHouseRank, int hitRow, int prize)
{
    Payout p;
    p.row = best.row;
    if (best.row == hand::NoWin)
        return p;
    if (best.row >= hand::FullHouse && hitRow >= 1 && hitRow <= 4) {
        // A hit pays both rows and nothing else.
        p.hitRow = hitRow;
        p.win = (hand::multiplier(hitRow) + hand::multiplier(best.row)) * totalBet;
        return p;
    }
    p.win = hand::multiplier(best.row) * totalBet;
    if (best.row <= hand::FourKind) {
        p.murni = best.murni;
        if (p.murni)
            p.win *= 2;
        p.prize = prize;
        if (totalBet == 200)
            p.maxBetBonus = best.row == hand::FourKind ? 1000 : 2000;
    }
    // Bit rank - 1 of fullHouseRanks marks a rank, so a king (13) is tested at bit 12; the range
    // test keeps the shift valid.
    if (best.row == hand::FullHouse && fullHouseRank >= 1 && fullHouseRank <= 13 &&
        (best.fullHouseRanks >> (fullHouseRank - 1)) & 1) {
        p.fullHouseBonusWon = true;
        p.fullHouseBonus = 10 * totalBet;
    }
    return p;
}

} // namespace game
