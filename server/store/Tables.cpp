/*
 * Reads and writes the game tables, the seats taken at them and the special hands made there. A
 * seat is a row that exists only while it is taken: takeSeat inserts it with credit 0 and freeSeat
 * deletes it only at credit 0. Whether hung_since is set decides if hungBefore or idleBefore can
 * find the seat. Figures written during play go through runLater, while taking, freeing, hanging
 * and closing use run.
 */
#include "store/Tables.h"

#include "store/Db.h"

namespace store {

namespace {

// loadTable takes these columns by position, and loadTableAhead sends the same text.
constexpr const char* TableSql = "SELECT room, closed, jp1, jp2, jp3, jp4, carry_royal, carry_other, marks "
                                 "FROM game_tables WHERE table_no = ?";
constexpr const char* SeatOfSql =
    "SELECT table_no, account_id, credit, hung_since, last_round_at FROM seats WHERE account_id = ?";

} // namespace

std::optional<TableState> loadTable(Db& db, int64_t tableNo)
{
    Stmt s = db.query(TableSql);
    s.bind(1, tableNo);
    if (!s.step())
        return std::nullopt;
    TableState t;
    t.tableNo = tableNo;
    t.room = static_cast<int>(s.integer(0));
    t.closed = s.integer(1) != 0;
    // jp1 to jp4 are columns 2 to 5, so k = 3 reads jp4 from column 5 and the carries follow at 6
    // and 7.
    for (int k = 0; k < 4; ++k)
        t.jackpot[static_cast<size_t>(k)] = static_cast<int>(s.integer(2 + k));
    t.carryRoyal = static_cast<int>(s.integer(6));
    t.carryOther = static_cast<int>(s.integer(7));
    t.marks = s.text(8);
    return t;
}

// Room and closed are left out on purpose of the update: a state loaded before setTableClosed can
// be saved after it without undoing the change.
void saveTable(Db& db, const TableState& t)
{
    Stmt s = db.query("UPDATE game_tables SET jp1 = ?, jp2 = ?, jp3 = ?, jp4 = ?, carry_royal = ?, "
                      "carry_other = ?, marks = ? WHERE table_no = ?");
    for (int k = 0; k < 4; ++k)
        s.bind(1 + k, t.jackpot[static_cast<size_t>(k)]);
    s.bind(5, t.carryRoyal).bind(6, t.carryOther).bind(7, t.marks).bind(8, t.tableNo);
    s.runLater();
}

void setTableClosed(Db& db, int64_t tableNo, bool closed)
{
    db.query("UPDATE game_tables SET closed = ? WHERE table_no = ?")
        .bind(1, closed ? 1 : 0)
        .bind(2, tableNo)
        .run();
}

namespace {

// Every query that feeds this must select table_no, account_id, credit, hung_since, last_round_at
// in that order; seatAt, hungBefore and idleBefore each repeat the list in their own text.
Seat seatFrom(const Stmt& s)
{
    Seat seat;
    seat.tableNo = s.integer(0);
    seat.accountId = s.integer(1);
    seat.credit = s.integer(2);
    // NULL means not hung and must stay an empty optional; read as an integer it would turn into a
    // time.
    if (!s.isNull(3))
        seat.hungSince = s.integer(3);
    seat.lastRoundAt = s.integer(4);
    return seat;
}

std::vector<Seat> seatsFrom(Stmt& s)
{
    std::vector<Seat> out;
    while (s.step())
        out.push_back(seatFrom(s));
    return out;
}

} // namespace

std::optional<Seat> seatOf(Db& db, int64_t accountId)
{
    Stmt s = db.query(SeatOfSql);
    s.bind(1, accountId);
    return s.step() ? std::optional<Seat>(seatFrom(s)) : std::nullopt;
}

void seatOfAhead(Db& db, int64_t accountId)
{
    db.query(SeatOfSql).bind(1, accountId).ahead();
}

void loadTableAhead(Db& db, int64_t tableNo)
{
    db.query(TableSql).bind(1, tableNo).ahead();
}

std::optional<Seat> seatAt(Db& db, int64_t tableNo)
{
    Stmt s = db.query(
        "SELECT table_no, account_id, credit, hung_since, last_round_at FROM seats WHERE table_no = ?");
    s.bind(1, tableNo);
    return s.step() ? std::optional<Seat>(seatFrom(s)) : std::nullopt;
}

// last_round_at starts at now although no round was played, so idleBefore measures a new seat from
// the moment it was taken.
void takeSeat(Db& db, int64_t tableNo, int64_t accountId, int64_t now)
{
    db.query("INSERT INTO seats(table_no, account_id, credit, last_round_at) VALUES (?, ?, 0, ?)")
        .bind(1, tableNo)
        .bind(2, accountId)
        .bind(3, now)
        .run();
}

// The credit test sits inside the DELETE, so checking and freeing are one statement. The count of
// changed rows must be read right after it. A table without a seat row also deletes nothing and
// ends in the same exception.
void freeSeat(Db& db, int64_t tableNo)
{
    db.query("DELETE FROM seats WHERE table_no = ? AND credit = 0").bind(1, tableNo).run();
    if (db.changes() != 1)
        throw DbError("a seat with credit cannot be freed");
}

// An empty since writes NULL, which moves the seat from the reach of hungBefore back to that of
// idleBefore.
void setHung(Db& db, int64_t accountId, std::optional<int64_t> since)
{
    Stmt s = db.query("UPDATE seats SET hung_since = ? WHERE account_id = ?");
    if (since)
        s.bind(1, *since);
    else
        s.bindNull(1);
    s.bind(2, accountId).run();
}

void touchSeat(Db& db, int64_t accountId, int64_t now)
{
    db.query("UPDATE seats SET last_round_at = ? WHERE account_id = ?")
        .bind(1, now)
        .bind(2, accountId)
        .runLater();
}

// The comparison is strict: with cutoff 1000 a seat hung since 999 is returned, one hung since
// 1000 is not.
std::vector<Seat> hungBefore(Db& db, int64_t cutoff)
{
    Stmt s = db.query("SELECT table_no, account_id, credit, hung_since, last_round_at FROM seats "
                      "WHERE hung_since IS NOT NULL AND hung_since < ?");
    s.bind(1, cutoff);
    return seatsFrom(s);
}

// Hung seats are left out however old their last round is, so no seat matches both this query and
// hungBefore.
std::vector<Seat> idleBefore(Db& db, int64_t cutoff)
{
    Stmt s = db.query("SELECT table_no, account_id, credit, hung_since, last_round_at FROM seats "
                      "WHERE hung_since IS NULL AND last_round_at < ?");
    s.bind(1, cutoff);
    return seatsFrom(s);
}

// The left joins keep tables where nobody sits; their name column is NULL, which the status below
// relies on.
std::vector<ListEntry> roomList(Db& db, int room)
{
    Stmt s = db.query("SELECT t.table_no, t.closed, a.name, t.jp1, t.jp2, t.jp3, t.jp4, t.marks "
                      "FROM game_tables t LEFT JOIN seats s ON s.table_no = t.table_no "
                      "LEFT JOIN accounts a ON a.id = s.account_id WHERE t.room = ? ORDER BY t.table_no");
    s.bind(1, room);
    std::vector<ListEntry> out;
    while (s.step()) {
        ListEntry e;
        e.tableNo = s.integer(0);
        e.occupant = s.text(2);
        // A seated player outranks closing: a closed table gives 0 while its occupant is still
        // there and 1 only once the seat is gone.
        e.status = !s.isNull(2) ? 0 : s.integer(1) ? 1 : 2;
        for (int k = 0; k < 4; ++k)
            e.jackpot[static_cast<size_t>(k)] = static_cast<int>(s.integer(3 + k));
        e.marks = s.text(7);
        out.push_back(std::move(e));
    }
    return out;
}

void addSpecialHand(Db& db, int64_t tableNo, const SpecialHand& h)
{
    Stmt s = db.query("INSERT INTO special_hands(table_no, at, kind, player, bet, score, cards) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, tableNo).bind(2, h.at).bind(3, h.kind).bind(4, h.player).bind(5, h.bet).bind(6, h.score);
    s.bind(7, h.cards).runLater(); // nobody reads it back in the request
}

// Newest goes by id, the order of insertion, not by the time in at. The braces below fill
// SpecialHand by member order, so the selected columns must keep that order.
std::vector<SpecialHand> specialHands(Db& db, int64_t tableNo, int limit)
{
    Stmt s = db.query("SELECT at, kind, player, bet, score, cards FROM special_hands WHERE table_no = ? "
                      "ORDER BY id DESC LIMIT ?");
    s.bind(1, tableNo).bind(2, limit);
    std::vector<SpecialHand> out;
    while (s.step())
        out.push_back(
            {s.integer(0), s.text(1), s.text(2), static_cast<int>(s.integer(3)), s.integer(4), s.text(5)});
    return out;
}

} // namespace store
