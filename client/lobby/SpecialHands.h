#pragma once
// The special hands of one table as the server sends them (message "c").

#include "model/TableEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace lobby {

// Records kept from one message; later ones are dropped.
inline constexpr size_t MaxSpecialHands = 1000;

// The list label of a raw kind code: "jRF1" gives "JP RF", "NJ5K2" "M  5K", "SF3" "SF";
// empty for a code of no known kind.
std::string kindLabel(std::string_view code);

// The mark word of a raw kind code: "sf1" gives "STR", "jSF2" "jpSTR", "NJRF3" "mROYAL",
// "NJ4Kf" "m4Kf".
std::string translateKind(std::string_view code);

// The line of the special-hands list: the label padded to 6 characters, then the bet
// right-aligned in 4.
std::string specialListLine(std::string_view label, std::string_view bet);

// Reads the text after "c:": records separated by ";", six sub-fields separated by "#" (time,
// kind code, player, bet, score, cards "c1|c2|...|c7"). An empty record is skipped.
std::vector<SpecialHand> parseSpecialHands(std::string_view text);

} // namespace lobby
