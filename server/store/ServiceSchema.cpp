/*
 * Adds the tables and columns behind registration, password resets, payments and chat to the base
 * layout, in three separate steps. They rely on the order of the migration list:
 * addServiceTables() alters tables made by createTables(), and addChatDelivery() alters the
 * chat_lines table that addServiceTables() makes. The statements have no IF NOT EXISTS, so a
 * second run would fail; the stored schema version is what keeps each step to one run.
 */
#include "store/ServiceSchema.h"

#include "store/Db.h"

namespace store {

void addServiceTables(Db& db)
{
    // Accounts may already exist here, so each NOT NULL column added needs a default to fill their
    // rows. bank_account stays nullable because of its unique index: many rows may hold NULL,
    // whereas a second empty text would be refused as a duplicate. The index is a statement of its
    // own since SQLite cannot add a UNIQUE column to an existing table. A withdrawal needs its
    // ledger_id from the start, so the ledger row has to be inserted before it.
    db.execDdl(R"sql(
ALTER TABLE accounts ADD COLUMN mobile TEXT NOT NULL DEFAULT '';       -- digits only
ALTER TABLE accounts ADD COLUMN bank_name TEXT NOT NULL DEFAULT '';
ALTER TABLE accounts ADD COLUMN bank_account TEXT;                     -- NULL for operator-made accounts
ALTER TABLE accounts ADD COLUMN bank_holder TEXT NOT NULL DEFAULT '';  -- upper case
ALTER TABLE accounts ADD COLUMN email TEXT NOT NULL DEFAULT '';
ALTER TABLE accounts ADD COLUMN sponsor TEXT NOT NULL DEFAULT '';
ALTER TABLE accounts ADD COLUMN registered_from TEXT;                  -- connection address
ALTER TABLE accounts ADD COLUMN bonus INTEGER NOT NULL DEFAULT 0 CHECK (bonus >= 0);
ALTER TABLE accounts ADD COLUMN chat_locked INTEGER NOT NULL DEFAULT 0;
CREATE UNIQUE INDEX accounts_by_bank_account ON accounts(bank_account);
CREATE INDEX accounts_by_origin ON accounts(registered_from, created_at);
ALTER TABLE ledger ADD COLUMN d_bonus INTEGER NOT NULL DEFAULT 0;
CREATE TABLE password_failures(
    account_id INTEGER NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX password_failures_by_account ON password_failures(account_id, at);
CREATE TABLE reset_requests(
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    holder TEXT NOT NULL,
    bank_account TEXT NOT NULL,
    account_id INTEGER REFERENCES accounts(id), -- NULL when nothing matched
    address TEXT NOT NULL,
    state TEXT NOT NULL DEFAULT 'open'          -- open, done
);
CREATE INDEX reset_requests_by_address ON reset_requests(address, at);
CREATE TABLE withdrawals(
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    amount INTEGER NOT NULL CHECK (amount > 0),
    at INTEGER NOT NULL,
    ledger_id INTEGER NOT NULL REFERENCES ledger(id),
    state TEXT NOT NULL DEFAULT 'pending',      -- pending, paid, rejected
    decided_at INTEGER
);
CREATE INDEX withdrawals_by_state ON withdrawals(state, id);
CREATE TABLE deposit_confirmations(
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    amount INTEGER NOT NULL CHECK (amount > 0),
    at INTEGER NOT NULL,
    state TEXT NOT NULL DEFAULT 'pending',      -- pending, approved, rejected
    decided_at INTEGER
);
CREATE INDEX deposit_confirmations_by_account ON deposit_confirmations(account_id, state);
CREATE TABLE chat_lines(
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    from_player INTEGER NOT NULL,               -- 1 the player's line, 0 the operator's reply
    operator TEXT NOT NULL,
    text TEXT NOT NULL
);
CREATE INDEX chat_lines_by_account ON chat_lines(account_id, at);
)sql");
}

// The default of 1 applies to later inserts too: a line that must wait for the player has to be
// stored with delivered = 0 explicitly. The index starts with the account, which suits looking up
// one player's waiting lines.
void addChatDelivery(Db& db)
{
    db.execDdl(R"sql(
ALTER TABLE chat_lines ADD COLUMN delivered INTEGER NOT NULL DEFAULT 1;
CREATE INDEX chat_lines_waiting ON chat_lines(account_id, delivered);
)sql");
}

// There is no key or unique constraint, so repeated attempts from one address, even at the same
// time value, each keep a row and can be counted. With address before at, the index serves a count
// for one address since a given time.
void addRegistrationAttempts(Db& db)
{
    db.execDdl(R"sql(
CREATE TABLE registration_attempts(
    address TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX registration_attempts_by_address ON registration_attempts(address, at);
)sql");
}

} // namespace store
