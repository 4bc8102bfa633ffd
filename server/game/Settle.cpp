#include "game/Settle.h"

#include <algorithm>

namespace game {

namespace {

// The row a jackpot hit moves to, drawn by HitWeights.
int hitTarget(Dealer& dealer)
{
    int weights = 0;
    for (int w : HitWeights)
        weights += w;
    int r = static_cast<int>(dealer.uniform(static_cast<uint32_t>(weights)));
    for (int row = 1; row < 4; ++row) {
        r -= HitWeights[static_cast<size_t>(row - 1)];
        if (r < 0)
            return row;
    }
    return 4;
}

} // namespace

std::array<uint8_t, 7> deal(Dealer& dealer)
{
    std::array<uint8_t, 7> cards{};
    do {
        const Deck deck = dealer.shuffled();
        std::copy_n(deck.begin(), cards.size(), cards.begin());
    } while (!dealer.keepsDealtCards() && !canLose(cards));
    return cards;
}

Settled settle(std::array<uint8_t, 7>& cards, int totalBet, int fullHouseRank, JackpotFigures& figures,
               double cap, Dealer& dealer, const Completions* ready)
{
    Settled s;
    if (!dealer.keepsDealtCards())
        s.shownMean = chooseUnseen(cards, {totalBet, fullHouseRank, figures.figure}, cap, dealer, ready).mean;
    s.best = hand::bestHand(cards);
    const int row = s.best.row;
    int hit = 0;
    if (row >= hand::FullHouse && dealer.uniform(HitChance) == 0)
        hit = hitTarget(dealer);
    const bool jackpotRow = row >= 1 && row <= 4;
    const int prize = jackpotRow ? prizeFor(figures, row, totalBet) : 0;
    s.pay = payoutOf(s.best, totalBet, fullHouseRank, hit, prize);
    if (jackpotRow)
        paidOut(figures, row); // rows 1 to 4 never hit, so their prize is always paid
    return s;
}

} // namespace game
