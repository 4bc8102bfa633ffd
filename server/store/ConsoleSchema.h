#pragma once
// The tables of the operator console: operator accounts, their sessions, failed console logins
// and the audit trail of every operator action.

namespace store {

class Db;

// One migration step; runs inside the migration's transaction.
void addConsoleTables(Db& db);

} // namespace store
