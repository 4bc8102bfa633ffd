/*
 * Creates the operator console's tables in a single script, written in SQLite's dialect and passed
 * through execDdl for the engine in use.
 */
#include "store/ConsoleSchema.h"

#include "store/Db.h"

namespace store {

// operators comes before console_sessions, which refers to it. Without IF NOT EXISTS a second run
// fails instead of passing unnoticed. audit keeps the operator's name as plain text, not a
// reference, so its rows don't depend on the account's row.
void addConsoleTables(Db& db)
{
    db.execDdl(R"sql(
CREATE TABLE operators(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,                 -- lower case
    pass_hash TEXT NOT NULL,                   -- libsodium crypto_pwhash_str
    role TEXT NOT NULL CHECK (role IN ('operator', 'admin')),
    created_at INTEGER NOT NULL
);
CREATE TABLE console_sessions(
    token_hash TEXT PRIMARY KEY,               -- hash of the cookie's token; the token is never stored
    operator_id INTEGER NOT NULL REFERENCES operators(id),
    csrf TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    seen_at INTEGER NOT NULL
);
CREATE TABLE console_failures(
    name TEXT NOT NULL,                        -- a hash of the name typed
    at INTEGER NOT NULL
);
CREATE INDEX console_failures_by_name ON console_failures(name, at);
CREATE TABLE console_settings(
    key TEXT PRIMARY KEY,                      -- settings the console changed; they win over the file
    value TEXT NOT NULL
);
CREATE TABLE audit(
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    operator TEXT NOT NULL,
    action TEXT NOT NULL,
    target TEXT NOT NULL,                      -- the player, request or table acted on
    detail TEXT NOT NULL
);
)sql");
}

} // namespace store
