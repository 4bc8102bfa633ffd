/*
 * Brings a database to the schema this program needs and checks that it can be used. The
 * migrations array holds the steps in order, and the version stored in the database says how many
 * of them have run. migrate runs the remaining ones, each in a transaction of its own together
 * with its new version number. checkReady changes no schema: it refuses a database at another
 * version or one that can't be written, so it succeeds only once migrate has done its work.
 */
#include "store/Schema.h"

#include "proto/JackpotDigits.h"
#include "proto/Rooms.h"
#include "store/AccountLock.h"
#include "store/Books.h"
#include "store/ConsoleSchema.h"
#include "store/Db.h"
#include "store/Processes.h"
#include "store/Rounds.h"
#include "store/ServiceSchema.h"
#include "store/StoreLog.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <string>

namespace store {

namespace {

void createTables(Db& db)
{
    // The first step, from an empty database. seats refers to accounts and game_tables, so those
    // come first. Its primary key allows one player at a table, and the UNIQUE account_id one
    // table for a player. The CHECKs refuse a balance or table credit below zero. Columns that
    // later steps add, such as final_win, don't belong here: a new database runs those steps as
    // well, and adding the column again would fail.
    db.execDdl(R"sql(
CREATE TABLE accounts(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,            -- trimmed, lower case
    pass_hash TEXT NOT NULL,              -- libsodium password hash
    balance INTEGER NOT NULL DEFAULT 0 CHECK (balance >= 0),
    created_at INTEGER NOT NULL
);
CREATE TABLE game_tables(
    table_no INTEGER PRIMARY KEY,
    room INTEGER NOT NULL,
    closed INTEGER NOT NULL DEFAULT 0,
    jp1 INTEGER NOT NULL, jp2 INTEGER NOT NULL, jp3 INTEGER NOT NULL, jp4 INTEGER NOT NULL,
    carry_royal INTEGER NOT NULL DEFAULT 0, -- bet credits not yet worth a royal credit
    carry_other INTEGER NOT NULL DEFAULT 0, -- the same for the other three figures
    marks TEXT NOT NULL DEFAULT ''          -- mark codes, newest first
);
CREATE TABLE seats(
    table_no INTEGER PRIMARY KEY REFERENCES game_tables(table_no),
    account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id),
    credit INTEGER NOT NULL DEFAULT 0 CHECK (credit >= 0), -- coins
    hung_since INTEGER,                     -- NULL while the player is connected
    last_round_at INTEGER NOT NULL
);
CREATE TABLE rounds(
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    table_no INTEGER NOT NULL,
    room INTEGER NOT NULL,
    state INTEGER NOT NULL,                 -- see game/Round.h
    step INTEGER NOT NULL,                  -- the last step answered
    cards TEXT NOT NULL,                    -- positions 0..6
    bet1 INTEGER NOT NULL DEFAULT 0, bet2 INTEGER NOT NULL DEFAULT 0,
    bet3 INTEGER NOT NULL DEFAULT 0, bet4 INTEGER NOT NULL DEFAULT 0, -- table credits
    fh_rank INTEGER NOT NULL,
    credit_before INTEGER NOT NULL,         -- coins on the table before the first bet
    started_at INTEGER NOT NULL,
    finished_at INTEGER,
    hand_row INTEGER NOT NULL DEFAULT 0,
    spare TEXT NOT NULL DEFAULT '',
    murni INTEGER NOT NULL DEFAULT 0,
    hit_row INTEGER NOT NULL DEFAULT 0,
    fh_bonus INTEGER NOT NULL DEFAULT 0,    -- table credits
    prize INTEGER NOT NULL DEFAULT 0,       -- table credits
    max_bonus INTEGER NOT NULL DEFAULT 0,   -- table credits
    win INTEGER NOT NULL DEFAULT 0,         -- the hand's win, table credits
    payout INTEGER NOT NULL DEFAULT 0,      -- everything paid, coins
    credit_after INTEGER NOT NULL DEFAULT 0,-- coins, the result's figure
    answer TEXT NOT NULL DEFAULT '',        -- the answer to the last step request
    stake INTEGER NOT NULL DEFAULT 0,       -- coins at stake in a double-up
    gamble_row TEXT NOT NULL DEFAULT '',
    gamble_hidden INTEGER NOT NULL DEFAULT 0,
    gamble_request TEXT NOT NULL DEFAULT '',
    gamble_answer TEXT NOT NULL DEFAULT ''
);
CREATE INDEX rounds_by_account ON rounds(account_id, id);
CREATE INDEX rounds_open ON rounds(state) WHERE state <> 9;
CREATE TABLE ledger(
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    d_balance INTEGER NOT NULL DEFAULT 0,
    d_credit INTEGER NOT NULL DEFAULT 0,
    d_stake INTEGER NOT NULL DEFAULT 0,
    balance INTEGER NOT NULL,               -- after the change
    credit INTEGER NOT NULL,                -- after the change
    table_no INTEGER,
    round_id INTEGER,
    note TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ledger_by_account ON ledger(account_id, id);
CREATE TABLE special_hands(
    id INTEGER PRIMARY KEY,
    table_no INTEGER NOT NULL,
    at INTEGER NOT NULL,
    kind TEXT NOT NULL,
    player TEXT NOT NULL,
    bet INTEGER NOT NULL,
    score INTEGER NOT NULL,
    cards TEXT NOT NULL
);
CREATE INDEX special_by_table ON special_hands(table_no, id);
CREATE TABLE login_failures(
    name TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX login_failures_by_name ON login_failures(name, at);
)sql");
    for (const rooms::Room& room : rooms::All) {
        // lastTable is included. table_no is the primary key, so rooms whose ranges overlap would
        // make this step fail.
        for (int t = room.firstTable; t <= room.lastTable; ++t) {
            Stmt s = db.query(
                "INSERT INTO game_tables(table_no, room, jp1, jp2, jp3, jp4) VALUES (?, ?, ?, ?, ?, ?)");
            s.bind(1, t).bind(2, room.value);
            // The four starting figures go to parameters 3 to 6, jp1 to jp4; the carries, the
            // marks and closed take their defaults.
            for (int k = 0; k < 4; ++k)
                s.bind(3 + k, jackpot::Seed[static_cast<size_t>(k)]);
            s.run();
        }
    }
}

// On PostgreSQL a money move (store::apply) is one statement, one round trip: the function does
// what apply does on SQLite statement by statement, and refuses what it refuses.
void addMoneyMove(Db& db)
{
    // On SQLite the step does nothing but still counts, so both engines reach the same version
    // number.
    if (db.dialect() != Dialect::Postgres)
        return;
    // A RAISE undoes the whole call, so a late refusal, such as a bonus out of range after the
    // ledger row, leaves no part of the move behind. With p_balance -500, p_credit 500 and p_table
    // 7, the account loses 500, the seat gains 500, and one ledger row records both changes with
    // the resulting figures. A zero p_balance only reads the balance for that row, and zero table
    // or round numbers are stored as NULL. A balance below zero is refused by the CHECK on
    // accounts, not by the function itself.
    db.exec(R"sql(
CREATE OR REPLACE FUNCTION kelvira_move(p_at BIGINT, p_account BIGINT, p_kind TEXT, p_balance BIGINT,
    p_credit BIGINT, p_stake BIGINT, p_table BIGINT, p_round BIGINT, p_note TEXT, p_bonus BIGINT,
    p_max BIGINT) RETURNS BIGINT LANGUAGE plpgsql AS $f$
DECLARE
    v_balance BIGINT;
    v_credit BIGINT := 0;
    v_figure BIGINT;
    v_id BIGINT;
BEGIN
    IF p_balance <> 0 THEN
        UPDATE accounts SET balance = balance + p_balance WHERE id = p_account RETURNING balance INTO v_balance;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'money move for an unknown account';
        END IF;
        IF v_balance > p_max THEN
            RAISE EXCEPTION 'balance above the client''s limit';
        END IF;
    END IF;
    IF p_table <> 0 THEN
        IF p_credit <> 0 THEN
            UPDATE seats SET credit = credit + p_credit WHERE table_no = p_table AND account_id = p_account
                RETURNING credit INTO v_credit;
        ELSE
            SELECT credit INTO v_credit FROM seats WHERE table_no = p_table AND account_id = p_account;
        END IF;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'money move for a player who does not sit at the table';
        END IF;
    ELSIF p_credit <> 0 THEN
        RAISE EXCEPTION 'table credit moved without a table';
    END IF;
    IF p_stake <> 0 THEN
        UPDATE rounds SET stake = stake + p_stake WHERE id = p_round RETURNING stake INTO v_figure;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'stake moved without a round';
        END IF;
        IF v_figure < 0 THEN
            RAISE EXCEPTION 'negative stake';
        END IF;
    END IF;
    IF p_balance = 0 THEN
        SELECT balance INTO v_balance FROM accounts WHERE id = p_account;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'money move for an unknown account';
        END IF;
    END IF;
    INSERT INTO ledger(at, account_id, kind, d_balance, d_credit, d_stake, credit, table_no, round_id, note,
        balance, d_bonus)
        VALUES (p_at, p_account, p_kind, p_balance, p_credit, p_stake, v_credit, NULLIF(p_table, 0),
        NULLIF(p_round, 0), p_note, v_balance, p_bonus)
        RETURNING id INTO v_id;
    IF p_bonus <> 0 THEN
        UPDATE accounts SET bonus = bonus + p_bonus WHERE id = p_account RETURNING bonus INTO v_figure;
        IF v_figure < 0 OR v_figure > p_max THEN
            RAISE EXCEPTION 'bonus credit out of range';
        END IF;
    END IF;
    RETURN v_id;
END
$f$
)sql");
}

using Migration = void (*)(Db&);
// The position is the version a step starts from: addRoundOutcome, at index 7, takes a database
// from 7 to 8. New steps go at the end; moving or removing one would make existing databases skip
// a step or run one twice.
constexpr Migration migrations[] = {
    createTables, addServiceTables,        addConsoleTables, addAccountLock, addChatDelivery,
    addProcesses, addRegistrationAttempts, addRoundOutcome,  addRoundSeeds,  addBooks,
    addMoneyMove};

} // namespace

int schemaVersion()
{
    // The number of steps is the newest version, so adding a step to the array raises it by
    // itself.
    return static_cast<int>(std::size(migrations));
}

int migrate(Db& db)
{
    // The version is read inside each step's transaction, which holds off every other writer
    // (SQLite's write lock, PostgreSQL's writers' lock), so a second process migrating at the same
    // time waits and then finds the work done.
    for (;;) {
        // One transaction a pass, so a failing step leaves the database at the last version
        // completed, and the next run goes on from there. From version 9, the first pass runs
        // addBooks, the second addMoneyMove, and the third finds 11 and returns.
        Transaction tx(db);
        const int version = db.schemaVersion();
        // A newer database has to be refused before the array is indexed, since its version lies
        // past the last step.
        if (version > schemaVersion())
            throw DbError("the database is newer (version " + std::to_string(version) +
                          ") than this program");
        if (version == schemaVersion())
            return version;
        migrations[version](db);
        // Committed together with the step's changes: were the number saved separately, a stop
        // between the two could make a finished step run again.
        db.setSchemaVersion(version + 1);
        tx.commit();
    }
}

void checkReady(Db& db)
{
    // The dialect is tested first because the handle is passed to an SQLite function. That returns
    // 1 for read-only, 0 for writable and -1 for an unknown database name.
    if (db.dialect() == Dialect::Sqlite && sqlite3_db_readonly(db.handle(), "main") == 1)
        throw DbError("the database file is read-only: the server needs to write to it (check the "
                      "permissions of the file and of its folder)");
    const int version = db.schemaVersion();
    // An older version is refused too, since the steps are run by migrate and not here.
    if (version != schemaVersion())
        throw DbError("the database is at version " + std::to_string(version) + ", this program needs " +
                      std::to_string(schemaVersion()));
    // This only warns, and the server can still start.
    if (!db.keepsTextBytes())
        qCWarning(lcStore,
                  "the database checks the encoding of its texts: players' texts outside ASCII will be "
                  "refused (create it with ENCODING 'SQL_ASCII' to keep them as they are)");
    // A write that reaches the storage, so a folder that takes no journal (SQLite) or a database
    // or user that takes no writes (PostgreSQL) shows here too.
    try {
        Transaction tx(db);
        // Writes back the number just read, so the check changes nothing in the database. The
        // commit is part of it, as a failure may show only there.
        db.setSchemaVersion(version);
        tx.commit();
    } catch (const DbError& e) {
        // Keeps the code and state of the first error, so a caller can still tell what kind of
        // failure it was.
        throw DbError(std::string("the database cannot be written: ") + e.what(), e.code, e.state);
    }
}

} // namespace store
