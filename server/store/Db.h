#pragma once
// The one door to the database: prepared statements, typed binds and reads, and transactions
// that roll back unless committed. Behind it an engine: a SQLite file (the default) or a
// PostgreSQL database (a postgresql:// address).

#include "store/Engine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace store {

struct DbError : std::runtime_error
{
    explicit DbError(const std::string& what, int sqliteCode = 0, std::string sqlState = {})
        : std::runtime_error(what), code(sqliteCode), state(std::move(sqlState))
    {}
    // True when the database itself cannot be written or read (read-only, full disk, I/O error,
    // damaged, out of resources, connection lost), not a refusal of the request: every later
    // write will fail the same way.
    bool storageFailure() const;

    int code;          // SQLite's extended result code, 0 for the program's own refusals
    std::string state; // PostgreSQL's SQLSTATE, empty on SQLite
    // The failure is of a statement run later (Stmt::runLater), which may belong to an earlier
    // part of the transaction than the statement that reported it.
    bool later = false;
    // And of a statement queued before Db::markEarlier: of earlier work than the one running.
    bool earlier = false;
};

class Db;

// One prepared statement in use; Db::query hands it out reset and with its bindings cleared.
class Stmt
{
  public:
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Stmt& operator=(Stmt&&) = delete;
    ~Stmt(); // resets the statement, so no read stays open across a commit

    Stmt& bind(int index, int64_t value);
    Stmt& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Stmt& bind(int index, std::string_view value);
    Stmt& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Stmt& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Stmt& bindNull(int index);
    Stmt& bindReal(int index, double value);

    // Steps once: true while a row is available.
    bool step();
    // Runs to the end, ignoring rows.
    void run();
    // Runs a write whose rows and changed-row count nobody reads. On PostgreSQL it goes out with
    // the next statement that waits for an answer (or the commit), saving a round trip; its
    // failure is then reported there, with DbError::later set. Db::changes() does not count it.
    void runLater();
    // Sends the read ahead: on PostgreSQL with the next round trip, and the next run of the
    // same statement with the same bindings takes its rows from there, unless a write came
    // between (then it runs again). On SQLite nothing.
    void ahead();
    // The same for a read that no write changes (a sequence's next value): its rows serve one
    // run, in the same request (up to the next Db::markEarlier).
    void aheadOnce();
    // Runs an INSERT ... RETURNING id to the end: the new row's id.
    int64_t insertedId();

    int64_t integer(int column) const;
    std::string text(int column) const;
    double real(int column) const;
    bool isNull(int column) const;

  private:
    friend class Db;
    explicit Stmt(EngineStmt* s) : stmt_(s) {}
    EngineStmt* stmt_;
};

class Db
{
  public:
    // A postgresql:// or postgres:// address connects to PostgreSQL; anything else is a SQLite
    // file, opened (created when missing) with WAL and a busy timeout.
    explicit Db(const std::string& address);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // A cached statement for sql ('?' placeholders), reset and with its bindings cleared.
    Stmt query(const char* sql);
    // Runs one or more statements without parameters or results.
    void exec(const char* sql);
    // Runs single statements without parameters or results one after another, on PostgreSQL in
    // one round trip (with what Stmt::runLater queued).
    void runEach(const std::vector<std::string>& statements);
    // Runs a statement without parameters or results: on PostgreSQL with the next round trip
    // (its failure reported there, with DbError::later set), on SQLite now.
    void queue(const std::string& sql);
    // What was queued until now belongs to earlier work than what follows: when it fails, the
    // failure says so (DbError::earlier).
    void markEarlier() { engine_->markEarlier(); }
    // Sends what was queued and reads its results now.
    void flush() { engine_->flush(); }
    // Opens a write transaction: BEGIN IMMEDIATE on SQLite; on PostgreSQL a BEGIN that takes the
    // writers' lock, so exclusive writers in every process follow all others, and shared ones
    // run beside each other.
    void begin(Writers writers = Writers::Exclusive);
    // The same, on PostgreSQL with the next round trip (its failure reported there, with
    // DbError::later set).
    void beginQueued(Writers writers);
    // Whether shared writers run side by side, and the statement taking an owner lock in one
    // (see Engine).
    bool sharesWriters() const { return engine_->sharesWriters(); }
    std::string ownerLock(int64_t key) const { return engine_->ownerLock(key); }

    int changes() const;
    Dialect dialect() const { return engine_->dialect(); }
    // False for a PostgreSQL database that checks its texts' encoding: it refuses the players'
    // texts outside ASCII (Windows-1252), which SQLite and a SQL_ASCII database keep as they are.
    bool keepsTextBytes() const { return engine_->keepsTextBytes(); }
    // The schema's version, and its update (inside a transaction).
    int schemaVersion() { return engine_->schemaVersion(); }
    void setSchemaVersion(int version) { engine_->setSchemaVersion(version); }
    // Round trips to the database server so far (see Engine::roundTrips).
    uint64_t roundTrips() const { return engine_->roundTrips(); }
    // The space the database takes, in bytes.
    int64_t storedBytes();
    // Runs table definitions written in SQLite's words, in the engine's own.
    void execDdl(std::string_view sqliteDdl);
    // The SQLite connection; nullptr on PostgreSQL (for SQLite-only parts: checkpoints).
    sqlite3* handle() const;

  private:
    std::unique_ptr<Engine> engine_;
    std::unordered_map<std::string, std::unique_ptr<EngineStmt>> cache_;
};

// SQLite frees a statement journal after every statement that changes rows; with glibc's
// defaults each free hands memory back to the system and the next statement asks again, a
// pair of system calls per statement. Keeps freed memory in the process instead.
void keepFreedMemory();

// Db::begin on construction; ROLLBACK on destruction unless commit() ran.
class Transaction
{
  public:
    explicit Transaction(Db& db, Writers writers = Writers::Exclusive);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Db& db_;
    bool done_ = false;
};

} // namespace store
