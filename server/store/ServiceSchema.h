#pragma once
// The tables of the player services: registration data, reset requests, the password-change
// lock, withdrawals, deposit confirmations, the bonus credit and chat lines.

namespace store {

class Db;

// One migration step; runs inside the migration's transaction.
void addServiceTables(Db& db);

} // namespace store
