#pragma once
// The operator's lock on a player account: a locked player cannot log in.

#include <cstdint>

namespace store {

class Db;

// One migration step; runs inside the migration's transaction.
void addAccountLock(Db& db);

bool accountLocked(Db& db, int64_t accountId);
void setAccountLocked(Db& db, int64_t accountId, bool locked);

} // namespace store
