#pragma once
// The books read back for the operator: takings per day, room and table, each player's result,
// one player's days, the players online and the rounds through a day, and the ledger's rows of a
// period. Days are the operator's, in a time zone; an hour belongs to the day it starts in.

#include "store/Books.h"

#include <QDate>
#include <QTimeZone>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace store {

class Db;

// The return realised and its 99 % interval (each round and guess one draw); none before the
// first wager, and no interval before the second draw.
struct Realised
{
    double ratio = 0;
    std::optional<double> low;
    std::optional<double> high;
};
std::optional<Realised> realisedReturn(const BookFigures& f);

// Whole days from..to in a zone.
struct DayRange
{
    QDate from;
    QDate to;
    QTimeZone zone;

    int64_t start() const; // the first second of from
    int64_t end() const;   // the first second after to
};
// A zone by its IANA name; the machine's own for an empty or unknown name.
QTimeZone zoneNamed(const std::string& name);

struct TakingsRow
{
    QDate day;
    int room = 0;
    int64_t tableNo = 0;
    BookFigures f;
};
struct Takings
{
    std::vector<TakingsRow> tables;    // the games: by day, room and table
    std::map<QDate, BookFigures> days; // each day's whole, the bank's moves included
    BookFigures total;
};
Takings takings(Db& db, const DayRange& range);

struct PlayerRow
{
    int64_t accountId = 0;
    std::string name;
    std::optional<int64_t> lastLogin;
    BookFigures f;
};
// Every player with figures in the range, by name.
std::vector<PlayerRow> playerResults(Db& db, const DayRange& range);
std::map<QDate, BookFigures> playerDays(Db& db, int64_t accountId, const DayRange& range);

// (first second, count) pairs in [from, to): the players online per five-minute slot, the
// rounds per hour.
using Samples = std::vector<std::pair<int64_t, int64_t>>;
Samples onlineSamples(Db& db, int64_t from, int64_t to);
Samples roundsPerHour(Db& db, int64_t from, int64_t to);

struct LedgerRow
{
    int64_t id = 0, at = 0;
    std::string player, kind;
    int64_t dBalance = 0, dCredit = 0, dStake = 0, dBonus = 0, balance = 0, credit = 0;
    int64_t tableNo = 0, roundId = 0; // 0 for none
    std::string note;
};
int64_t ledgerCount(Db& db, int64_t from, int64_t to);
// The ledger's rows in [from, to), oldest first.
void forEachLedgerRow(Db& db, int64_t from, int64_t to, const std::function<void(const LedgerRow&)>& each);

} // namespace store
