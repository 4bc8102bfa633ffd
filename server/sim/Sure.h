#pragma once
// Whether the cards seen so far already guarantee a winning row, whatever the rest of the
// seven turn out to be: a player's sure bet.

#include <cstdint>
#include <vector>

namespace sim {

// seen: 2 to 7 distinct card codes. True when every completion to seven cards wins.
bool sureWin(const std::vector<uint8_t>& seen);

} // namespace sim
