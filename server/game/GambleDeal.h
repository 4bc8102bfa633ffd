#pragma once
// The double-up's row and hidden card. The hidden card comes from a deck of its own, so the
// row shown tells nothing about it: from a seed a guess wins with a chance of half the return
// set (game/SeededDeal.h); from a dealer (scripted deals, rounds opened before seeds) with 24
// cards in 54.

#include "game/Dealer.h"
#include "game/SeededDeal.h"
#include "proto/Cards.h"
#include "store/Rounds.h"

#include <optional>

namespace game {

// A round dealt from a seed takes its k-th row from the seed (fixed, like its cards, before its
// first bet); a scripted dealer's or an older round's come from the dealer.
inline void dealGambleRow(store::Round& round, Dealer& dealer)
{
    const std::optional<Seed> seed = seedFromHex(round.seed);
    if (seed && !dealer.keepsDealtCards()) {
        const GambleCards g = gambleFrom(*seed, round.gambles, round.rtpPercent);
        round.gambleHidden = g.hidden;
        round.gambleRow = store::cardsText(g.row.data(), g.row.size());
    } else {
        const Deck hidden = dealer.shuffled();
        const Deck row = dealer.shuffled();
        round.gambleHidden = hidden[0];
        round.gambleRow = store::cardsText(row.data(), 6);
    }
    ++round.gambles;
}

// The published rule: BIG ('b') wins on 8 to king, SMALL ('s') on ace to 6; a seven or a joker
// loses both.
inline bool guessWins(char guess, int code)
{
    const int rank = card::rankOf(code); // 0 for a joker
    return guess == 'b' ? rank >= 8 : (rank >= 1 && rank <= 6);
}

} // namespace game
