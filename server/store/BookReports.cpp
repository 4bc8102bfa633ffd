/*
 * Builds the reports from the hourly books: takings per day and table, results per player, samples
 * over time and a walk through the ledger. Day reports first cut the range into stretches of
 * constant UTC offset, then sum each stretch by local day and merge the parts. SQLite rows are
 * added up in this code for takings and player results, while the other engine groups them in its
 * query; both ways must give the same figures. Time ranges include their start and exclude their
 * end.
 */
#include "store/BookReports.h"

#include "store/BookColumns.h"
#include "store/Db.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace store {

namespace {

using namespace bookcolumns;
constexpr Columns PlayerColumns = named({"rounds", "bets", "wins", "guesses", "gamble_won", "gamble_lost",
                                         "deposits", "withdrawals", "withdrawals_returned", "transfers_in"}) |
                                  Squares; // what a player's row shows

// "sum(rounds) AS rounds, ..." for a grouping query, and "g.rounds, ..." to read them outside it.
std::string sums(Columns set)
{
    std::string out;
    for (size_t i = 0; i < Wholes.size(); ++i)
        if (has(set, i))
            out +=
                std::string(out.empty() ? "" : ", ") + "sum(" + Wholes[i].column + ") AS " + Wholes[i].column;
    for (size_t i = 0; i < Reals.size(); ++i)
        if (has(set, Wholes.size() + i))
            out +=
                std::string(out.empty() ? "" : ", ") + "sum(" + Reals[i].column + ") AS " + Reals[i].column;
    return out;
}

// Lists the columns in the same order as sums(), which is the order figuresAt() reads them back
// in.
std::string columnsOf(const char* alias, Columns set)
{
    std::string out;
    for (size_t i = 0; i < Wholes.size(); ++i)
        if (has(set, i))
            out += std::string(out.empty() ? "" : ", ") + alias + "." + Wholes[i].column;
    for (size_t i = 0; i < Reals.size(); ++i)
        if (has(set, Wholes.size() + i))
            out += std::string(out.empty() ? "" : ", ") + alias + "." + Reals[i].column;
    return out;
}

// Stretches of [from, to) in which the zone keeps one offset from UTC: within one, an hour's day
// is (hour + offset) / 86400 days from the epoch, which the database can group by.
struct Stretch
{
    int64_t from, to, offset;
};

// The stretches join without gaps and cover the whole range. If the offset goes from 3600 to 7200
// at a moment C inside it, the result is {start, C, 3600} and {C, end, 7200}.
std::vector<Stretch> stretchesOf(const DayRange& range)
{
    std::vector<Stretch> out;
    const int64_t end = range.end();
    int64_t at = range.start();
    for (const QTimeZone::OffsetData& t : range.zone.transitions(
             QDateTime::fromSecsSinceEpoch(at, range.zone), QDateTime::fromSecsSinceEpoch(end, range.zone))) {
        const int64_t change = t.atUtc.toSecsSinceEpoch();
        // A change exactly on a boundary would give an empty stretch, so it is skipped; the offset
        // lookup at that boundary already sees the right value.
        if (change <= at || change >= end)
            continue;
        out.push_back({at, change, range.zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(at, range.zone))});
        at = change;
    }
    // The rest of the range, or all of it when the offset never changes, so there is at least one
    // stretch.
    out.push_back({at, end, range.zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(at, range.zone))});
    return out;
}

// Turns the quotient of the day formula back into a date. With an offset of 25200, hour 61200
// gives 86400 / 86400 = 1, which is 2 January 1970.
QDate dayNumbered(int64_t daysSinceEpoch)
{
    return QDate(1970, 1, 1).addDays(daysSinceEpoch);
}

// first is the position of the first figure in the row. The position moves on only for columns in
// set, so set must be the one the query was built with; figures outside it keep their initial
// values.
BookFigures figuresAt(const Stmt& s, int first, Columns set)
{
    BookFigures f;
    int at = first;
    for (size_t i = 0; i < Wholes.size(); ++i)
        if (has(set, i))
            f.*Wholes[i].field = s.integer(at++);
    for (size_t i = 0; i < Reals.size(); ++i)
        if (has(set, Wholes.size() + i))
            f.*Reals[i].field = s.real(at++);
    return f;
}

} // namespace

std::optional<Realised> realisedReturn(const BookFigures& f)
{
    // Without a wager there is no ratio, and the divisions below would be by zero.
    if (f.wagered() <= 0)
        return std::nullopt;
    const double wagered = static_cast<double>(f.wagered());
    const double ratio = static_cast<double>(f.returned()) / wagered;
    // The ratio estimator's variance: the spread of each draw's return around ratio times its wager.
    const double spread = f.sqWin - 2 * ratio * f.betWin + ratio * ratio * f.sqBet;
    // Rounding can leave a spread of zero slightly negative, so it is raised to 0 before the root.
    const double half = 2.5758293035489 * std::sqrt(std::max(0.0, spread)) / wagered;
    // One draw shows no spread, so the ratio is returned without bounds. From two on the bounds
    // are given unclamped, and the lower one can be negative.
    if (f.rounds + f.guesses < 2)
        return Realised{ratio, std::nullopt, std::nullopt};
    return Realised{ratio, ratio - half, ratio + half};
}

int64_t DayRange::start() const
{
    return QDateTime(from, QTime(0, 0), zone).toSecsSinceEpoch();
}

// Midnight after the last day, so that day is included in full. Adding a calendar day rather than
// 86400 seconds keeps this right when a clock change makes the day shorter or longer.
int64_t DayRange::end() const
{
    return QDateTime(to.addDays(1), QTime(0, 0), zone).toSecsSinceEpoch();
}

// An empty or unknown name falls back to the system's zone instead of failing.
QTimeZone zoneNamed(const std::string& name)
{
    const QTimeZone zone(QByteArray::fromStdString(name));
    return !name.empty() && zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

namespace {

using TableDays = std::map<std::tuple<QDate, int, int64_t>, BookFigures>; // day, room, table

// PostgreSQL folds the hours into days and tables itself: a row per table and day comes back,
// then the bank's moves (table 0) per day.
void foldInDatabase(Db& db, const Stretch& stretch, TableDays& tables, Takings& t)
{
    // The grouping runs before the join, so rooms are looked up once per day and table. A table
    // missing from game_tables is kept by the left join and gets room 0.
    Stmt games = db.query(("SELECT g.day, g.table_no, coalesce(t.room, 0), " + columnsOf("g", Games) +
                           " FROM (SELECT (hour + ?) / 86400 AS day, table_no, " + sums(Games) +
                           " FROM books WHERE hour >= ? AND hour < ? AND table_no <> 0 GROUP BY 1, 2) g "
                           "LEFT JOIN game_tables t ON t.table_no = g.table_no")
                              .c_str());
    games.bind(1, stretch.offset).bind(2, stretch.from).bind(3, stretch.to);
    while (games.step()) {
        const QDate day = dayNumbered(games.integer(0));
        // Figures start at position 3, after day, table and room.
        const BookFigures f = figuresAt(games, 3, Games);
        tables[{day, static_cast<int>(games.integer(2)), games.integer(1)}] += f;
        t.days[day] += f;
        t.total += f;
    }
    games.run();
    // Rows with table 0 count towards the days and the total but get no table row.
    Stmt bank = db.query(("SELECT (hour + ?) / 86400, " + sums(Bank) +
                          " FROM books WHERE hour >= ? AND hour < ? AND table_no = 0 GROUP BY 1")
                             .c_str());
    bank.bind(1, stretch.offset).bind(2, stretch.from).bind(3, stretch.to);
    while (bank.step()) {
        const BookFigures f = figuresAt(bank, 1, Bank);
        t.days[dayNumbered(bank.integer(0))] += f;
        t.total += f;
    }
    bank.run();
}

// SQLite's grouping sorts every row and calls a function per sum: reading the rows in the
// order the table keeps them and adding them up here is a third of the work. Only the columns
// a row's kind needs (a game's or the bank's) are decoded. keyOf(hour, account, table) names
// the sum a row goes to.
template <class Key, class KeyOf>
std::map<Key, BookFigures> addUp(Db& db, int64_t from, int64_t to, Columns game, Columns bank, KeyOf keyOf)
{
    // All columns are selected so that a column's position is fixed at 3 plus its place, whichever
    // kind of row it is.
    Stmt s = db.query(("SELECT hour, account_id, table_no, " + columnsOf("b", All) +
                       " FROM books b WHERE hour >= ? AND hour < ?")
                          .c_str());
    s.bind(1, from).bind(2, to);
    std::map<Key, BookFigures> sums;
    while (s.step()) {
        const int64_t table = s.integer(2);
        const Columns wanted = table ? game : bank;
        // The first row for a key creates its entry, and later rows add to it.
        BookFigures& f = sums[keyOf(s.integer(0), s.integer(1), table)];
        int at = 3;
        // at advances for skipped columns too; otherwise the figures after a gap would be read
        // from the wrong position.
        for (size_t i = 0; i < Wholes.size() + Reals.size(); ++i, ++at) {
            if (!has(wanted, i))
                continue;
            if (i < Wholes.size())
                f.*Wholes[i].field += s.integer(at);
            else
                f.*Reals[i - Wholes.size()].field += s.real(at);
        }
    }
    return sums;
}

void foldHere(Db& db, const Stretch& stretch, TableDays& tables, Takings& t)
{
    std::map<int64_t, int> rooms;
    for (Stmt r = db.query("SELECT table_no, room FROM game_tables"); r.step();)
        rooms[r.integer(0)] = static_cast<int>(r.integer(1));
    // The key is the pair of local day and table, using the same day formula as the query in
    // foldInDatabase().
    const auto sums = addUp<std::pair<int64_t, int64_t>>(
        db, stretch.from, stretch.to, Games, Bank, [&](int64_t hour, int64_t, int64_t table) {
            return std::pair((hour + stretch.offset) / 86400, table);
        });
    for (const auto& [key, f] : sums) {
        const QDate day = dayNumbered(key.first);
        // Table 0 holds the bank's figures, which belong to the day and the total only. A table
        // without a known room gets 0, as in the other path.
        if (key.second) {
            const auto room = rooms.find(key.second);
            tables[{day, room == rooms.end() ? 0 : room->second, key.second}] += f;
        }
        t.days[day] += f;
        t.total += f;
    }
}

} // namespace

Takings takings(Db& db, const DayRange& range)
{
    Takings t;
    TableDays tables;
    // A day cut by a clock change lies in two stretches, and both work out the same date for it.
    // The folds add to what is already there, so its two parts end up in one row.
    for (const Stretch& stretch : stretchesOf(range)) {
        if (db.dialect() == Dialect::Sqlite)
            foldHere(db, stretch, tables, t);
        else
            foldInDatabase(db, stretch, tables, t);
    }
    // Rooms from the highest value down, as the lobby shows them.
    for (const auto& [key, f] : tables)
        t.tables.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), f});
    // Days and table numbers ascend, while the rooms are swapped between the two sides to descend:
    // on one day room 5 comes before room 2.
    std::stable_sort(t.tables.begin(), t.tables.end(), [](const TakingsRow& a, const TakingsRow& b) {
        return std::tie(a.day, b.room, a.tableNo) < std::tie(b.day, a.room, b.tableNo);
    });
    return t;
}

std::vector<PlayerRow> playerResults(Db& db, const DayRange& range)
{
    std::vector<PlayerRow> out;
    if (db.dialect() == Dialect::Sqlite) {
        // No days are needed here, so the range is not cut into stretches. PlayerColumns is passed
        // for both kinds of row because a player's result mixes games and bank moves.
        const auto sums = addUp<int64_t>(db, range.start(), range.end(), PlayerColumns, PlayerColumns,
                                         [](int64_t, int64_t account, int64_t) { return account; });
        for (const auto& [account, f] : sums) {
            Stmt a = db.query("SELECT name, last_login FROM accounts WHERE id = ?");
            a.bind(1, account);
            // An account id without an account row is left out, as the inner join does in the
            // other branch. A NULL last_login becomes an empty optional rather than 0.
            if (a.step())
                out.push_back(
                    {account, a.text(0), a.isNull(1) ? std::nullopt : std::optional(a.integer(1)), f});
        }
    } else {
        Stmt s =
            db.query(("SELECT g.account_id, a.name, a.last_login, " + columnsOf("g", PlayerColumns) +
                      " FROM (SELECT account_id, " + sums(PlayerColumns) +
                      " FROM books WHERE hour >= ? AND hour < ? GROUP BY account_id) g JOIN accounts a ON "
                      "a.id = g.account_id")
                         .c_str());
        s.bind(1, range.start()).bind(2, range.end());
        while (s.step())
            out.push_back({s.integer(0), s.text(1), s.isNull(2) ? std::nullopt : std::optional(s.integer(2)),
                           figuresAt(s, 3, PlayerColumns)});
    }
    // By the names' bytes on both engines (a database's collation would order them its own way).
    std::sort(out.begin(), out.end(), [](const PlayerRow& x, const PlayerRow& y) { return x.name < y.name; });
    return out;
}

// Days without any books row are absent from the map. Adding with += joins the two parts of a day
// on which the offset changes.
std::map<QDate, BookFigures> playerDays(Db& db, int64_t accountId, const DayRange& range)
{
    std::map<QDate, BookFigures> days;
    for (const Stretch& stretch : stretchesOf(range)) {
        Stmt s = db.query(("SELECT (hour + ?) / 86400, " + sums(PlayerColumns) +
                           " FROM books WHERE account_id = ? AND hour >= ? AND hour < ? GROUP BY 1")
                              .c_str());
        s.bind(1, stretch.offset).bind(2, accountId).bind(3, stretch.from).bind(4, stretch.to);
        while (s.step())
            days[dayNumbered(s.integer(0))] += figuresAt(s, 1, PlayerColumns);
    }
    return days;
}

Samples onlineSamples(Db& db, int64_t from, int64_t to)
{
    Samples out;
    Stmt s = db.query("SELECT slot, players FROM online_samples WHERE slot >= ? AND slot < ? ORDER BY slot");
    s.bind(1, from).bind(2, to);
    while (s.step())
        out.emplace_back(s.integer(0), s.integer(1));
    return out;
}

// Sums over all accounts and tables of an hour; an hour without books rows is missing from the
// result, not zero.
Samples roundsPerHour(Db& db, int64_t from, int64_t to)
{
    Samples out;
    Stmt s = db.query(
        "SELECT hour, sum(rounds) FROM books WHERE hour >= ? AND hour < ? GROUP BY hour ORDER BY hour");
    s.bind(1, from).bind(2, to);
    while (s.step())
        out.emplace_back(s.integer(0), s.integer(1));
    return out;
}

// Counts over the same range that forEachLedgerRow() walks, from included and to excluded.
int64_t ledgerCount(Db& db, int64_t from, int64_t to)
{
    Stmt s = db.query("SELECT count(*) FROM ledger WHERE at >= ? AND at < ?");
    s.bind(1, from).bind(2, to);
    return s.step() ? s.integer(0) : 0;
}

void forEachLedgerRow(Db& db, int64_t from, int64_t to, const std::function<void(const LedgerRow&)>& each)
{
    // Pages of rows, each after the last one's (at, id): PostgreSQL hands a statement's whole result
    // over at once, and a month of a busy room is tens of millions of rows.
    constexpr int64_t Page = 10000;
    int64_t lastAt = from;
    // The lowest possible id lets the first page include rows written exactly at from, since the
    // query asks for a greater id at that time.
    int64_t lastId = std::numeric_limits<int64_t>::min();
    // A full page means there may be more. 25000 rows come as 10000, 10000 and 5000; with exactly
    // 20000, a third, empty page ends the loop.
    for (int64_t n = Page; n == Page;) {
        n = 0;
        // The LIMIT must equal Page, or a full page would not be recognised and the walk would
        // stop early. Ordering by time and then id lets a page end between rows of the same time
        // without repeating or losing one.
        Stmt s =
            db.query("SELECT l.id, l.at, a.name, l.kind, l.d_balance, l.d_credit, l.d_stake, l.d_bonus, "
                     "l.balance, l.credit, coalesce(l.table_no, 0), coalesce(l.round_id, 0), l.note FROM "
                     "ledger l JOIN accounts a ON a.id = l.account_id WHERE l.at < ? AND (l.at > ? OR "
                     "(l.at = ? AND l.id > ?)) ORDER BY l.at, l.id LIMIT 10000");
        s.bind(1, to).bind(2, lastAt).bind(3, lastAt).bind(4, lastId);
        while (s.step()) {
            const LedgerRow row{s.integer(0),  s.integer(1),  s.text(2),    s.text(3),    s.integer(4),
                                s.integer(5),  s.integer(6),  s.integer(7), s.integer(8), s.integer(9),
                                s.integer(10), s.integer(11), s.text(12)};
            lastAt = row.at;
            lastId = row.id;
            ++n;
            // The row lives only for this call, so a callback that needs it later must copy it.
            each(row);
        }
    }
}

} // namespace store
