#pragma once
// The table list of one room as the server sends it (message "a"), read into rows.

#include "lobby/MarkWords.h"
#include "model/TableEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

// A list text shorter than this is a notice, not a list.
inline constexpr size_t MinListLength = 100;

struct ListedTable
{
    TableEntry entry;
    int status = 0; // 0 a player sits there, 1 closed, anything else free
};

// Reads the list text (after "a:"): lines ended by a carriage return alone, each with the
// fields table number, status, occupant, nine base-79 digits of the four jackpot figures and
// the mark codes, separated by ".". A trailing part without a carriage return is ignored, and
// so is a line with fewer than five fields. Figures beyond the 16-bit range are clamped.
std::vector<ListedTable> parseTableList(std::string_view list, const MarkWordTable& words);

// The colour of the user-name cell.
enum class NameColour
{
    Blue,  // a player sits there
    Red,   // the player himself sits there
    Grey,  // closed
    Black, // free
};
NameColour nameColourOf(int status, const std::string& occupant, const std::string& userName);

// The cell texts of the seven grid columns.
std::vector<std::string> cellTexts(const TableEntry& entry);

} // namespace lobby
