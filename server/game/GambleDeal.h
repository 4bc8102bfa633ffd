#pragma once
// The double-up's row and hidden card. The hidden card comes from a deck of its own, so the
// row shown tells nothing about it and every guess wins with the published chance (24 cards
// in 54) whatever the row holds.

#include "game/Dealer.h"
#include "proto/Cards.h"
#include "store/Rounds.h"

namespace game {

inline void dealGambleRow(store::Round& round, Dealer& dealer)
{
    const Deck hidden = dealer.shuffled();
    const Deck row = dealer.shuffled();
    round.gambleHidden = hidden[0];
    round.gambleRow = store::cardsText(row.data(), 6);
}

// The published rule: BIG ('b') wins on 8 to king, SMALL ('s') on ace to 6; a seven or a joker
// loses both.
inline bool guessWins(char guess, int code)
{
    const int rank = card::rankOf(code); // 0 for a joker
    return guess == 'b' ? rank >= 8 : (rank >= 1 && rank <= 6);
}

} // namespace game
