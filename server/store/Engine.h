#pragma once
// What Db needs from a database engine: prepared statements with typed binds and reads, plain
// statement runs, and the few things the dialects do differently (transactions, the schema's
// version, DDL). Db owns one engine; the rest of the server sees only Db, Stmt and Transaction.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

enum class Dialect
{
    Sqlite,
    Postgres
};

// How a write transaction stands to the other writers of the database.
enum class Writers
{
    Exclusive, // holds off every other writer until it ends
    Shared     // runs beside other shared ones, each taking owner locks for what it changes
};

// One prepared statement of an engine, kept for the life of the connection.
class EngineStmt
{
  public:
    virtual ~EngineStmt() = default;
    // Forgets the last run and every binding.
    virtual void reset() = 0;
    virtual void bind(int index, int64_t value) = 0;
    virtual void bind(int index, std::string_view value) = 0;
    virtual void bindNull(int index) = 0;
    virtual void bindReal(int index, double value) = 0;
    // Runs the statement on the first call; true while a row is available.
    virtual bool step() = 0;
    // Runs the statement, whose rows and changed-row count nobody reads, perhaps later: with
    // the next statement that waits for an answer, at the latest with the commit.
    virtual void runLater()
    {
        while (step()) {
        }
    }
    // Sends a read ahead of its need, perhaps with the next statement that waits for an answer;
    // the next run of this statement with the same bindings takes its rows from there unless a
    // write of this connection came between. Engines without round trips do nothing.
    virtual void ahead() {}
    // The same for a read whose rows no write changes (a sequence's next value): they serve the
    // next run of the statement, once, until the next request's mark.
    virtual void aheadOnce() {}
    virtual int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

class Engine
{
  public:
    virtual ~Engine() = default;
    virtual Dialect dialect() const = 0;
    // A new statement for sql ('?' placeholders); the caller keeps it.
    virtual EngineStmt* prepare(const char* sql) = 0;
    // Runs one or more statements without parameters or results.
    virtual void exec(const char* sql) = 0;
    // Runs single statements without parameters or results one after another (in one round
    // trip where the engine can).
    virtual void runEach(const std::vector<std::string>& statements)
    {
        for (const std::string& sql : statements)
            exec(sql.c_str());
    }
    // Runs a statement without parameters or results, perhaps later: with the next statement
    // that waits for an answer, at the latest with the commit.
    virtual void queue(const std::string& sql) { exec(sql.c_str()); }
    // What was queued until now belongs to earlier work: when it fails, the failure is reported
    // with DbError::earlier set.
    virtual void markEarlier() {}
    // Sends what was queued and reads its results; throws DbError (later set) when one failed.
    virtual void flush() {}
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int changes() const = 0;
    // Opens a write transaction. Engines whose writers never run side by side (SQLite) open
    // every one exclusive.
    virtual void begin(Writers writers) = 0;
    // The same, perhaps later: with the next statement that waits for an answer. A failure to
    // open it is reported there (DbError::later).
    virtual void beginQueued(Writers writers) { begin(writers); }
    // True when Writers::Shared transactions may run at the same time as one another.
    virtual bool sharesWriters() const { return false; }
    // A statement that holds key for the rest of a shared transaction, waiting while another
    // transaction holds it; empty when writers never run side by side.
    virtual std::string ownerLock(int64_t /*key*/) const { return {}; }
    // The schema's version (0 on an empty database) and its update, inside a transaction.
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    // True when any bytes are kept as given (SQLite; PostgreSQL with a SQL_ASCII database).
    virtual bool keepsTextBytes() const { return true; }
    // Database DDL written for SQLite, in this engine's words.
    virtual std::string ddl(std::string_view sqliteDdl) const = 0;
    // Round trips to the database server since the connection opened: each time the engine
    // sent statements and waited for their answers (0 for an engine inside the process).
    virtual uint64_t roundTrips() const { return 0; }
};

} // namespace store
