#pragma once
// Builds table-list texts as the server writes them.

#include <string>

namespace lobbytest {

struct Line
{
    int table;
    int status;
    std::string occupant;
    long long royal, fiveKind, strFlush, fourKind;
    std::string marks;
};

// One line with its carriage return: "no.status.occupant.figures.marks\r".
std::string ListLine(const Line& line);

// Enough free tables of room 500 (from table 1) to make a text well over 100 characters.
std::string FreeTables(int first, int count);

} // namespace lobbytest
