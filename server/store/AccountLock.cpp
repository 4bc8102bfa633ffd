/*
 * Keeps a 0 or 1 flag in the player's account row.
 */
#include "store/AccountLock.h"

#include "store/Db.h"

namespace store {

void addAccountLock(Db& db)
{
    // The default gives rows already in the table a 0, so existing players start unlocked.
    db.execDdl("ALTER TABLE accounts ADD COLUMN locked INTEGER NOT NULL DEFAULT 0;");
}

bool accountLocked(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT locked FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    // An id without a row reads as unlocked.
    return s.step() && s.integer(0) != 0;
}

void setAccountLocked(Db& db, int64_t accountId, bool locked)
{
    Stmt s = db.query("UPDATE accounts SET locked = ? WHERE id = ?");
    s.bind(1, locked ? 1 : 0).bind(2, accountId);
    s.run();
}

} // namespace store
