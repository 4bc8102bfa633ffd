#pragma once
// Game tables (jackpot figures, marks, closing), seats with their table credit, and the
// special hands made at each table.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {

class Db;

struct TableState
{
    int64_t tableNo = 0;
    int room = 0;
    bool closed = false;
    std::array<int, 4> jackpot{}; // royal, five of a kind, straight flush, four of a kind
    int carryRoyal = 0;
    int carryOther = 0;
    std::string marks; // mark codes, newest first
};

std::optional<TableState> loadTable(Db& db, int64_t tableNo);
// Writes the jackpot figures, carries and marks.
void saveTable(Db& db, const TableState& table);
void setTableClosed(Db& db, int64_t tableNo, bool closed);

struct Seat
{
    int64_t tableNo = 0;
    int64_t accountId = 0;
    int64_t credit = 0; // coins
    std::optional<int64_t> hungSince;
    int64_t lastRoundAt = 0;
};

std::optional<Seat> seatOf(Db& db, int64_t accountId);
// The reads of seatOf and loadTable sent ahead of their need (Stmt::ahead).
void seatOfAhead(Db& db, int64_t accountId);
void loadTableAhead(Db& db, int64_t tableNo);
std::optional<Seat> seatAt(Db& db, int64_t tableNo);
void takeSeat(Db& db, int64_t tableNo, int64_t accountId, int64_t now);
// Frees a seat; its credit must already be 0.
void freeSeat(Db& db, int64_t tableNo);
void setHung(Db& db, int64_t accountId, std::optional<int64_t> since);
void touchSeat(Db& db, int64_t accountId, int64_t now); // a round was played now

// Seats whose credit has hung since before cutoff.
std::vector<Seat> hungBefore(Db& db, int64_t cutoff);
// Seats of connected players without a round since before cutoff.
std::vector<Seat> idleBefore(Db& db, int64_t cutoff);

struct ListEntry
{
    int64_t tableNo = 0;
    int status = 2; // 0 a player sits there, 1 closed, 2 free
    std::string occupant;
    std::array<int, 4> jackpot{};
    std::string marks;
};

std::vector<ListEntry> roomList(Db& db, int room);

struct SpecialHand
{
    int64_t at = 0;
    std::string kind;
    std::string player;
    int bet = 0;
    int64_t score = 0;
    std::string cards;
};

void addSpecialHand(Db& db, int64_t tableNo, const SpecialHand& hand);
// The table's special hands, newest first.
std::vector<SpecialHand> specialHands(Db& db, int64_t tableNo, int limit);

} // namespace store
