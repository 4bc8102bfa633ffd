#pragma once
// The four jackpot figures of a table on the wire (the table list, the step cards): base-79
// digits, three for the royal flush and two for each of five of a kind, straight flush and four
// of a kind, "0"-padded, with no separator.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace jackpot {

// The rows: 1 royal flush, 2 five of a kind, 3 straight flush, 4 four of a kind.
inline constexpr std::array<int, 4> Seed{20000, 5000, 2000, 500}; // a new or paid figure
inline constexpr std::array<int, 4> Cap{32767, 6240, 6240, 6240}; // the most each figure holds

inline constexpr size_t DigitsLength = 9;

// The digits of the four figures; a figure is clamped into 0..its cap first.
std::string encode(const std::array<int, 4>& figures);

// The four figures read back from the front of a text (what follows them is the caller's);
// a missing part reads as 0, values are clamped into 16 bits.
std::array<int16_t, 4> decode(std::string_view digits);

} // namespace jackpot
