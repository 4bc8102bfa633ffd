#pragma once
// The double-up: a win that waits for the player is staged (whole, doubled from the table
// credit, or half) and the player guesses BIG or SMALL for a face-down card, or takes the
// stake. The server decides the card and the outcome.

class TableContext;

namespace Gamble {

// The most a stake (and the hand's win) may be when doubling from the credit, and otherwise.
constexpr int DoubleLimit = 5000;
constexpr int StakeLimit = 10000;

// A key while a win is pending (the key map's gambleKey hook): the guess phase takes Z or
// Enter (take), V or Numpad * (BIG), X or Numpad / (SMALL) and ignores every other key;
// otherwise C, V and X open or raise a gamble and the collect keys collect a won stake.
// Returns true when the key was the double-up's.
bool keyDown(TableContext& ctx, int key);

// The requests: "f:" with "d" (the whole stake), "b" (doubled from the credit) or "s" (half);
// "g:" with "b" (BIG), "s" (SMALL) or "x" (take). Each sets Busy. A refused stake sends
// nothing and changes nothing.
bool stakeWhole(TableContext& ctx);
bool stakeDoubled(TableContext& ctx);
bool stakeHalf(TableContext& ctx);
void guess(TableContext& ctx, char choice);

} // namespace Gamble
