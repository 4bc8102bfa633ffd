#pragma once
// The jackpot mark words of the table list: one code character per word.

#include <array>
#include <string>
#include <string_view>

using MarkWordTable = std::array<std::string, 49>;

namespace Constants {

// Fills the mark-word table: entries 1 to 48 in twelve groups of four (three plain codes and
// one with the trailing "f"), entry 0 empty. The program-wide table is Globals::MarkWords.
void InitMarkWords(MarkWordTable& words);

} // namespace Constants

namespace MessageHandler {

// The mark words of a code string, joined with blanks: "/" stays "/", any other character
// is the entry (code - 65). Blank or empty codes, or any code outside the table, give "/".
std::string FormatMarks(const MarkWordTable& words, std::string_view codes);

} // namespace MessageHandler
