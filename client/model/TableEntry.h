#pragma once
// One row of the lobby's table list, and one special hand of a table.

#include <array>
#include <cstdint>
#include <string>

struct TableEntry
{
    std::string TableNo;  // table number as decimal text
    std::string Occupant; // user name of the player there; empty when free
    int16_t Royal = 0;
    int16_t FiveKind = 0;
    int16_t StrFlush = 0;
    int16_t FourKind = 0;
    std::string Marks; // mark words of the table
};

// SpecialHands is indexed by record from 1 (entry 0 unused); record n is line n of the list.
struct SpecialHand
{
    std::string Time;
    std::string Player;
    std::string Kind; // the kind code as a mark word ("jpSTR", "m4Kf", ...)
    std::string Bet;  // at most 4 characters
    std::string Score;
    std::array<uint8_t, 7> Cards{}; // card codes; 0 where the record had no valid code
    std::string ListLine;           // the record's line in the special-hands list
};
