#pragma once
// One row of the lobby's table list, and one special hand of a table.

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
