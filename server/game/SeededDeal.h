#pragma once
// A round's cards from its seed, by the published procedure (server/README.md, "Return to
// player"): the deal stream shuffles the deck, dealt again while the shown cards could not
// lose; the unseen stream draws positions 1, 3 and 6 under the deal weights; the hit stream
// decides a jackpot hit. Everything follows from the seed and what the round opened with, so a
// round can be recomputed by anyone given them.

#include "game/DealWeights.h"
#include "game/Dealer.h"
#include "game/Seed.h"

#include <array>
#include <cstdint>
#include <string>

namespace game {

// Stream labels.
inline constexpr const char* DealLabel = "deal";
inline constexpr const char* UnseenLabel = "unseen";
inline constexpr const char* HitLabel = "hit";
// The k-th double-up row of a round (k from 0): "gamble-hidden-k" and "gamble-row-k".
std::string gambleLabel(const char* part, int k);

// The 54 cards shuffled by a stream: for i from 53 down to 1 the card at i swaps with the one
// at uniform(i + 1).
Deck shuffledBy(SeedStream& s);

// The seven cards of the deal stream: a Fisher-Yates shuffle of the 54 cards (codes 1 to 54;
// for i from 53 down to 1 the card at i swaps with the one at uniform(i + 1)), the first seven
// taken; shuffled again while positions 0, 2, 4 and 5 would win whatever came with them.
std::array<uint8_t, 7> dealFrom(const Seed& seed);

// Positions 1, 3 and 6 drawn from the unseen stream under the weights: a number below the sum
// of all completions' weights (classes in order, the completions of a class in
// Completions::pick's order) names one completion; one more number (0 or 1) swaps positions 1
// and 3. Writes them into cards and returns the weights used.
DealWeights chooseUnseen(std::array<uint8_t, 7>& cards, const DealInputs& in, const Seed& seed,
                         const Completions* ready = nullptr);

// The k-th double-up of a round: its row of six (the first six of the "gamble-row-k" stream's
// shuffle, a fair deck) and its hidden card, from a deck of its own: a number below 4,800 from
// the "gamble-hidden-k" stream walks the cards in code order, each ace to six and eight to king
// weighing R (the return in percent) and each seven and joker 8 * (100 - R). A guess then wins
// with a chance of R / 200 exactly, so a stake returns R per credit like a bet, and the row
// tells nothing about the card.
struct GambleCards
{
    uint8_t hidden = 0;
    std::array<uint8_t, 6> row{};
};
GambleCards gambleFrom(const Seed& seed, int k, int rtpPercent);
// The weight of a card as the double-up's hidden card.
uint32_t hiddenWeight(int code, int rtpPercent);

// The jackpot hit from the hit stream: 0, or the row 1 to 4 a winning hand of rows 5 to 10
// moves to (one round in HitChance; then row by HitWeights).
int hitFrom(const Seed& seed);

} // namespace game
