#include "store/ConsoleQueries.h"

#include "store/Db.h"

namespace store {

namespace {

int64_t single(Db& db, const char* sql)
{
    Stmt s = db.query(sql);
    return s.step() ? s.integer(0) : 0;
}

} // namespace

std::vector<RoomSeats> seatsPerRoom(Db& db)
{
    Stmt s = db.query("SELECT t.room, count(*), sum(s.credit) FROM seats s JOIN game_tables t "
                      "ON t.table_no = s.table_no GROUP BY t.room ORDER BY t.room");
    std::vector<RoomSeats> rooms;
    while (s.step())
        rooms.push_back({static_cast<int>(s.integer(0)), s.integer(1), s.integer(2)});
    return rooms;
}

int64_t playerCount(Db& db)
{
    return single(db, "SELECT count(*) FROM accounts");
}

int64_t balanceTotal(Db& db)
{
    return single(db, "SELECT coalesce(sum(balance), 0) FROM accounts");
}

int64_t latestPlayerChatLine(Db& db)
{
    return single(db, "SELECT coalesce(max(id), 0) FROM chat_lines WHERE from_player = 1");
}

std::vector<TableOverview> tableOverview(Db& db)
{
    Stmt s =
        db.query("SELECT t.table_no, t.room, t.closed, coalesce(a.name, ''), t.jp1, t.jp2, t.jp3, t.jp4, "
                 "t.marks FROM game_tables t "
                 "LEFT JOIN seats s ON s.table_no = t.table_no "
                 "LEFT JOIN accounts a ON a.id = s.account_id ORDER BY t.table_no");
    std::vector<TableOverview> tables;
    while (s.step())
        tables.push_back({s.integer(0),
                          static_cast<int>(s.integer(1)),
                          s.integer(2) != 0,
                          s.text(3),
                          {s.integer(4), s.integer(5), s.integer(6), s.integer(7)},
                          s.text(8)});
    return tables;
}

std::vector<PlayerFound> findPlayers(Db& db, std::string_view part, int limit)
{
    std::string like = "%";
    for (const char ch : part) {
        if (ch == '%' || ch == '_' || ch == '\\')
            like += '\\';
        like += ch;
    }
    like += '%';
    Stmt s = db.query("SELECT name, balance, bonus FROM accounts WHERE name LIKE ? ESCAPE '\\' "
                      "ORDER BY name LIMIT ?");
    s.bind(1, like).bind(2, limit);
    std::vector<PlayerFound> found;
    while (s.step())
        found.push_back({s.text(0), s.integer(1), s.integer(2)});
    return found;
}

std::vector<LedgerRow> latestLedgerRows(Db& db, int64_t accountId, int limit)
{
    Stmt s = db.query("SELECT id, at, kind, d_balance, d_credit, d_stake, d_bonus, balance, credit, "
                      "coalesce(table_no, 0), coalesce(round_id, 0), note FROM ledger WHERE account_id = ? "
                      "ORDER BY id DESC LIMIT ?");
    s.bind(1, accountId).bind(2, limit);
    std::vector<LedgerRow> rows;
    while (s.step())
        rows.push_back({s.integer(0), s.integer(1), std::string(), s.text(2), s.integer(3), s.integer(4),
                        s.integer(5), s.integer(6), s.integer(7), s.integer(8), s.integer(9), s.integer(10),
                        s.text(11)});
    return rows;
}

} // namespace store
