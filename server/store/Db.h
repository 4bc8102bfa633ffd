#pragma once
// A thin owner of one SQLite connection: prepared statements, typed binds and reads, and
// transactions that roll back unless committed.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

struct DbError : std::runtime_error
{
    explicit DbError(const std::string& what, int sqliteCode = 0) : std::runtime_error(what), code(sqliteCode)
    {}
    // True when the file itself cannot be written or read (read-only, full disk, I/O error,
    // damaged), not a refusal of the request: every later write will fail the same way.
    bool storageFailure() const;

    int code; // SQLite's extended result code, 0 for the program's own refusals
};

class Db;

// One prepared statement in use; Db::query hands it out reset and with its bindings cleared.
class Stmt
{
  public:
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& other) noexcept : stmt_(other.stmt_), db_(other.db_) { other.stmt_ = nullptr; }
    Stmt& operator=(Stmt&&) = delete;
    ~Stmt(); // resets the statement, so no read stays open across a commit

    Stmt& bind(int index, int64_t value);
    Stmt& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Stmt& bind(int index, std::string_view value);
    Stmt& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Stmt& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
    Stmt& bindNull(int index);

    // Steps once: true while a row is available.
    bool step();
    // Runs to the end, ignoring rows.
    void run();
    // Runs an INSERT ... RETURNING id to the end: the new row's id.
    int64_t insertedId();

    int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

  private:
    friend class Db;
    Stmt(sqlite3_stmt* s, Db* db) : stmt_(s), db_(db) {}
    sqlite3_stmt* stmt_;
    Db* db_;
};

class Db
{
  public:
    // Opens (creating when missing) the database file with WAL and a busy timeout.
    explicit Db(const std::string& path);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // A cached statement for sql, reset and with its bindings cleared.
    Stmt query(const char* sql);
    // Runs one or more statements without results.
    void exec(const char* sql);

    int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return db_; }

    [[noreturn]] void fail(const char* what) const;

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// SQLite frees a statement journal after every statement that changes rows; with glibc's
// defaults each free hands memory back to the system and the next statement asks again, a
// pair of system calls per statement. Keeps freed memory in the process instead.
void keepFreedMemory();

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit() ran.
class Transaction
{
  public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Db& db_;
    bool done_ = false;
};

} // namespace store
