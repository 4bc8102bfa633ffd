#pragma once
// Random hands checked against the brute-force reference.

#include <cstdint>

namespace handsampling {

// Draws n seven-card hands from the 54-card deck (or, with forcedJokers 1 or 2, that many
// jokers and the rest from the 52 natural cards, in random positions) and returns how many
// the evaluator gets wrong: the row, a chosen five that does not make the row, or the MURNI
// flag. Each wrong hand is reported as a test failure (the first few only).
int disagreements(int n, int forcedJokers, uint32_t seed);

} // namespace handsampling
