#include "store/Gauges.h"

#include "store/Db.h"

namespace store {

namespace {

Pending pendingIn(Db& db, const char* sql)
{
    Stmt s = db.query(sql);
    if (!s.step())
        return {};
    return {s.integer(0), s.integer(1)};
}

} // namespace

int64_t onlineMarkers(Db& db)
{
    Stmt s = db.query("SELECT count(*) FROM accounts WHERE online_process IS NOT NULL");
    return s.step() ? s.integer(0) : 0;
}

Pending withdrawalsAwaiting(Db& db)
{
    return pendingIn(db,
                     "SELECT count(*), coalesce(sum(amount), 0) FROM withdrawals WHERE state = 'pending'");
}

Pending depositsAwaiting(Db& db)
{
    return pendingIn(db, "SELECT count(*), coalesce(sum(amount), 0) FROM deposit_confirmations "
                         "WHERE state = 'pending'");
}

bool answers(Db& db)
{
    // A read of the server's own table, so a database that lost its tables fails too. Twice: a
    // PostgreSQL connection found lost by the first try is opened again for the second.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Stmt s = db.query("SELECT 1 FROM accounts LIMIT 1");
            s.step();
            return true;
        } catch (const DbError&) {
        }
    }
    return false;
}

} // namespace store
