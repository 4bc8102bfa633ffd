#pragma once
// What the operator console's overview pages read (the dashboard and its poll, the tables, the
// player search, a player's latest ledger rows), so that the console reaches the database only
// through store functions.

#include "store/BookReports.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Db;

struct RoomSeats
{
    int room = 0;
    int64_t seats = 0;  // seats taken
    int64_t credit = 0; // the table credit on them
};
// Rooms with a seat taken, by room.
std::vector<RoomSeats> seatsPerRoom(Db& db);

int64_t playerCount(Db& db);
int64_t balanceTotal(Db& db); // every player's balance, added up
// The newest chat line a player sent (its id; 0 for none): the console's poll tells a new one.
int64_t latestPlayerChatLine(Db& db);

struct TableOverview
{
    int64_t tableNo = 0;
    int room = 0;
    bool closed = false;
    std::string occupant;             // the seated player's name; empty for none
    std::array<int64_t, 4> jackpot{}; // royal, five of a kind, straight flush, four of a kind
    std::string marks;
};
// Every table, by number.
std::vector<TableOverview> tableOverview(Db& db);

struct PlayerFound
{
    std::string name;
    int64_t balance = 0;
    int64_t bonus = 0;
};
// Players whose name holds part (taken literally: no wildcards), by name, at most limit.
std::vector<PlayerFound> findPlayers(Db& db, std::string_view part, int limit);

// The account's newest ledger rows, newest first, at most limit (player left empty).
std::vector<LedgerRow> latestLedgerRows(Db& db, int64_t accountId, int limit);

} // namespace store
