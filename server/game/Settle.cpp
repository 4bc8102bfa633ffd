/*
 * Deals a round's seven cards and later settles them, fixing the unseen positions before the hand
 * is judged because its row decides whether a hit is drawn and which prize applies, and changing
 * the caller's cards and jackpot figures in place.
 */
#include "game/Settle.h"

#include "game/SeededDeal.h"

#include <algorithm>

namespace game {

std::array<uint8_t, 7> deal(const Seed& seed, Dealer& dealer)
{
    if (!dealer.keepsDealtCards())
        return dealFrom(seed);
    std::array<uint8_t, 7> cards{};
    const Deck deck = dealer.shuffled();
    std::copy_n(deck.begin(), cards.size(), cards.begin());
    return cards;
}

Settled settle(std::array<uint8_t, 7>& cards, int totalBet, const DealInputs& in, JackpotFigures& figures,
               const Seed& seed, Dealer& dealer, const Completions* ready)
{
    Settled s;
    const bool kept = dealer.keepsDealtCards();
    if (!kept)
        s.weights = chooseUnseen(cards, in, seed, ready);
    s.best = hand::bestHand(cards);
    const int row = s.best.row;
    // Stays 0 for a row before FullHouse, and then a dealer that keeps its deal gives up no
    // number.
    int hit = 0;
    if (row >= hand::FullHouse)
        hit = kept ? drawHit(dealer) : hitFrom(seed);
    const bool jackpotRow = row >= 1 && row <= 4;
    const JackpotFigures atStart{in.figures, 0, 0};
    const int prize = jackpotRow ? prizeFor(atStart, row, totalBet) : 0;
    s.pay = payoutOf(s.best, totalBet, in.fullHouseRank, hit, prize);
    if (jackpotRow)
        paidOut(figures, row); // rows 1 to 4 never hit, so their prize is always paid
    return s;
}

} // namespace game
