/*
 * Stores a last-seen time for each process and, on the player's account row, the process and
 * session holding the connection. A process counts as live while its seen_at is at or after the
 * cutoff the caller passes, so all callers must use one clock and unit. Process and session are
 * set and cleared as a pair.
 */
#include "store/Processes.h"

#include "store/Db.h"

namespace store {

void addProcesses(Db& db)
{
    db.execDdl(R"sql(
CREATE TABLE server_processes(
    id INTEGER PRIMARY KEY,                 -- chosen at random by the process when it starts
    started_at INTEGER NOT NULL,
    seen_at INTEGER NOT NULL
);
ALTER TABLE accounts ADD COLUMN online_process INTEGER;   -- NULL while the player is offline
ALTER TABLE accounts ADD COLUMN online_session INTEGER;
CREATE INDEX accounts_online ON accounts(online_process);
)sql");
}

void registerProcess(Db& db, int64_t process, int64_t now)
{
    // A repeated id keeps its row and started_at; only seen_at moves.
    Stmt s = db.query("INSERT INTO server_processes(id, started_at, seen_at) VALUES (?, ?, ?) "
                      "ON CONFLICT(id) DO UPDATE SET seen_at = excluded.seen_at");
    s.bind(1, process).bind(2, now).bind(3, now);
    s.run();
}

bool touchProcess(Db& db, int64_t process, int64_t now)
{
    Stmt s = db.query("UPDATE server_processes SET seen_at = ? WHERE id = ?");
    s.bind(1, now).bind(2, process);
    s.run();
    // No row changed means this process was forgotten. forgetDeadProcesses clears its players'
    // markers too, and registering again does not restore them.
    if (db.changes() == 1)
        return true;
    registerProcess(db, process, now);
    return false;
}

void removeProcess(Db& db, int64_t process)
{
    Stmt s = db.query("DELETE FROM server_processes WHERE id = ?");
    s.bind(1, process);
    s.run();
}

void setOnline(Db& db, int64_t accountId, int64_t process, uint64_t session)
{
    Stmt s = db.query("UPDATE accounts SET online_process = ?, online_session = ? WHERE id = ?");
    s.bind(1, process).bind(2, static_cast<int64_t>(session)).bind(3, accountId);
    s.run();
}

bool clearOnline(Db& db, int64_t accountId, int64_t process, uint64_t session)
{
    // Both values must match: after a move from process 1, session 5 to process 2, session 9, a
    // late clear for 1/5 changes nothing and returns false.
    Stmt s = db.query("UPDATE accounts SET online_process = NULL, online_session = NULL "
                      "WHERE id = ? AND online_process = ? AND online_session = ?");
    s.bind(1, accountId).bind(2, process).bind(3, static_cast<int64_t>(session));
    s.run();
    return db.changes() == 1;
}

void clearAllOnline(Db& db)
{
    db.query("UPDATE accounts SET online_process = NULL, online_session = NULL "
             "WHERE online_process IS NOT NULL")
        .run();
}

std::optional<int64_t> onlineProcess(Db& db, int64_t accountId)
{
    // An unknown account and an offline player both give nullopt.
    Stmt s = db.query("SELECT online_process FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    if (!s.step() || s.isNull(0))
        return std::nullopt;
    return s.integer(0);
}

int64_t onlineElsewhere(Db& db, int64_t process, int64_t liveSince, int64_t tableNo)
{
    // tableNo is bound twice: 0 makes the first test true and switches the seat filter off. The
    // join drops offline players and markers whose process has no row.
    Stmt s = db.query("SELECT count(*) FROM accounts a JOIN server_processes p ON p.id = a.online_process "
                      "WHERE a.online_process <> ? AND p.seen_at >= ? "
                      "AND (? = 0 OR EXISTS (SELECT 1 FROM seats s WHERE s.account_id = a.id "
                      "AND s.table_no = ?))");
    s.bind(1, process).bind(2, liveSince).bind(3, tableNo).bind(4, tableNo);
    return s.step() ? s.integer(0) : 0;
}

std::vector<OrphanSeat> orphanSeats(Db& db, int64_t liveSince)
{
    // A process row that is merely stale counts like a missing one, so seats are found before
    // forgetDeadProcesses has run.
    Stmt s = db.query("SELECT s.table_no, s.account_id FROM seats s JOIN accounts a ON a.id = s.account_id "
                      "WHERE s.hung_since IS NULL AND (a.online_process IS NULL OR NOT EXISTS ("
                      "SELECT 1 FROM server_processes p WHERE p.id = a.online_process AND p.seen_at >= ?)) "
                      "ORDER BY s.table_no");
    s.bind(1, liveSince);
    std::vector<OrphanSeat> out;
    while (s.step())
        out.push_back({s.integer(0), s.integer(1)});
    return out;
}

void forgetDeadProcesses(Db& db, int64_t liveSince)
{
    // NOT EXISTS also catches markers whose process row is already gone, as after removeProcess,
    // which leaves accounts untouched.
    Stmt clear = db.query("UPDATE accounts SET online_process = NULL, online_session = NULL "
                          "WHERE online_process IS NOT NULL AND NOT EXISTS (SELECT 1 FROM server_processes p "
                          "WHERE p.id = online_process AND p.seen_at >= ?)");
    clear.bind(1, liveSince);
    clear.run();
    Stmt drop = db.query("DELETE FROM server_processes WHERE seen_at < ?");
    drop.bind(1, liveSince);
    drop.run();
}

} // namespace store
