#pragma once
// The database schema, created and migrated in numbered steps (PRAGMA user_version).

namespace store {

class Db;

// Applies every migration above the file's version, each in its own transaction.
// Returns the version reached.
int migrate(Db& db);

// The version the program knows.
int schemaVersion();

} // namespace store
