#pragma once
// The evaluator the server used before the table lookup, kept word for word as the yardstick
// of the new one: rows by a cascade over rank masks. Nothing outside the tests calls it.

#include <cstdint>

namespace handbefore {

// The row of the best five of n cards (n from 0 to 7, codes 1..54 all different; other codes
// count as no card).
int rowOf(const uint8_t* cards, int n);

} // namespace handbefore
