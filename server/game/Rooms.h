#pragma once
// The six rooms, their tables and the money rules that follow from the room value.

#include <array>
#include <cstdint>

namespace game {

struct Room
{
    int value; // the room value the client shows ("500" ... "10")
    int firstTable;
    int lastTable;
    int maxBet; // table credits one step may take
};

inline constexpr std::array<Room, 6> Rooms{{
    {500, 1, 50, 50},
    {250, 51, 100, 50},
    {100, 101, 180, 50},
    {50, 181, 350, 50},
    {25, 351, 480, 25},
    {10, 481, 600, 10},
}};

inline constexpr int FirstTable = 1;
inline constexpr int LastTable = 600;

// The room of a table number, or nullptr for a number outside every room.
inline const Room* roomOfTable(int64_t table)
{
    for (const Room& r : Rooms)
        if (table >= r.firstTable && table <= r.lastTable)
            return &r;
    return nullptr;
}

inline const Room* roomByValue(int64_t value)
{
    for (const Room& r : Rooms)
        if (r.value == value)
            return &r;
    return nullptr;
}

// Coins per table credit: rooms above 50 divide by value / 50 (2, 5, 10), the others by 1.
inline constexpr int creditDivisor(int roomValue)
{
    return roomValue > 50 ? roomValue / 50 : 1;
}

// The jackpot rows: 1 royal flush, 2 five of a kind, 3 straight flush, 4 four of a kind.
inline constexpr std::array<int, 4> JackpotSeed{20000, 5000, 2000, 500};
inline constexpr std::array<int, 4> JackpotCap{32767, 6240, 6240, 6240};

// The most table credits a table may hold.
inline constexpr int64_t MaxTableCredits = 100000;

} // namespace game
