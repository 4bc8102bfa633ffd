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
    try {
        Stmt s = db.query("SELECT 1");
        return s.step() && s.integer(0) == 1;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace store
