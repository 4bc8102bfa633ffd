#pragma once
// The game history as the server sends it: rows of eight cells, the seven cards of a row and
// the result code read as words.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace history {

inline constexpr int Columns = 8;
inline constexpr int CardsColumn = 6;  // zero-based: the seven card codes, "c1|...|c7"
inline constexpr int ResultColumn = 7; // zero-based: the result code

using Row = std::array<std::string, Columns>;

// Rows separated by "*", cells by ";"; a row with fewer cells leaves the rest empty, and an
// empty piece (an empty message, a final "*") gives no row.
std::vector<Row> parseHistory(std::string_view text);

// The seven card codes of a cards cell; a missing or bad code is 0.
std::array<int, 7> rowCards(std::string_view cell);

// The result in words: a code shorter than five characters is a hand code (0 to 10) read from
// its start, with " MURNI" when it is three characters ending in "|1"; a longer code is a
// jackpot whose hand code is its last character.
std::string resultWords(std::string_view code);

// The name of a hand code; empty outside 0 to 10.
std::string_view handWord(int code);

} // namespace history
