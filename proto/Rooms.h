#pragma once
// The six rooms: their values, tables, tab captions and the money rules that follow from the
// room value. Client and server read the same table.

#include <array>
#include <cstdint>

namespace rooms {

struct Room
{
    int value; // the room value the client shows ("500" ... "10")
    int firstTable;
    int lastTable;
    int maxBet;          // table credits one step may take
    const char* caption; // the lobby tab of the room
};

inline constexpr std::array<Room, 6> All{{
    {500, 1, 50, 50, "1-50=X10"},
    {250, 51, 100, 50, "51-100=X5"},
    {100, 101, 180, 50, "101-180=X2"},
    {50, 181, 350, 50, "181-350=50c"},
    {25, 351, 480, 25, "351-480=25c"},
    {10, 481, 600, 10, "481-600=10c"},
}};

inline constexpr int FirstTable = 1;
inline constexpr int LastTable = 600;

// The room of a table number, or nullptr for a number outside every room.
inline const Room* roomOfTable(int64_t table)
{
    for (const Room& r : All)
        if (table >= r.firstTable && table <= r.lastTable)
            return &r;
    return nullptr;
}

inline const Room* roomByValue(int64_t value)
{
    for (const Room& r : All)
        if (r.value == value)
            return &r;
    return nullptr;
}

// Coins per table credit: rooms above 50 divide by value / 50 (2, 5, 10), the others by 1.
inline constexpr int creditDivisor(int roomValue)
{
    return roomValue > 50 ? roomValue / 50 : 1;
}

} // namespace rooms
