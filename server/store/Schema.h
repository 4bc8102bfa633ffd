#pragma once
// The database schema, created and migrated in numbered steps (PRAGMA user_version).

namespace store {

class Db;

// Applies every migration above the file's version, each in its own transaction.
// Returns the version reached.
int migrate(Db& db);

// The version the program knows.
int schemaVersion();

// Throws DbError with a text for the operator unless the file is at this program's version
// and takes writes (a read-only file would leave every request unanswered). Warns about a
// PostgreSQL database that would refuse texts outside ASCII.
void checkReady(Db& db);

} // namespace store
