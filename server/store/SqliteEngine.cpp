#include "store/SqliteEngine.h"

#include "store/Db.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace store {

namespace {

// Waits for a lock in steps of a fifth of a millisecond, for five seconds at most. SQLite's own
// timeout sleeps 1, 2, 5, 10, 15 ... ms between tries, so a writer held off for a moment by a
// checkpoint slept several milliseconds more, and every answer of the event loop with it.
int waitBriefly(void*, int tries)
{
    constexpr int StepUs = 200;
    if (tries >= 5'000'000 / StepUs)
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(StepUs));
    return 1;
}

class SqliteStmt : public EngineStmt
{
  public:
    SqliteStmt(sqlite3_stmt* stmt, const SqliteEngine& engine) : stmt_(stmt), engine_(engine) {}
    ~SqliteStmt() override { sqlite3_finalize(stmt_); }
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;

    void reset() override
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    void bind(int index, int64_t value) override
    {
        if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
            engine_.fail("bind");
    }

    void bind(int index, std::string_view value) override
    {
        // An empty view may have no data pointer, which SQLite would take for NULL.
        const char* data = value.data() ? value.data() : "";
        if (sqlite3_bind_text(stmt_, index, data, static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            engine_.fail("bind");
    }

    void bindNull(int index) override
    {
        if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
            engine_.fail("bind");
    }

    void bindReal(int index, double value) override
    {
        if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK)
            engine_.fail("bind");
    }

    bool step() override
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        engine_.fail("step");
    }

    int64_t integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const override { return sqlite3_column_double(stmt_, column); }

    std::string text(int column) const override
    {
        const unsigned char* p = sqlite3_column_text(stmt_, column);
        const int n = sqlite3_column_bytes(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

    bool isNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

  private:
    sqlite3_stmt* stmt_;
    const SqliteEngine& engine_;
};

} // namespace

SqliteEngine::SqliteEngine(const std::string& path)
{
    // SQLite counts the memory it holds behind a process-wide mutex on every allocation unless
    // told not to before its first use; nothing here reads the count.
    [[maybe_unused]] static const int noMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_handler(db_, &waitBriefly, nullptr);
    // WAL keeps readers and the administration commands going while the server writes;
    // NORMAL makes every commit survive a killed process (only a power loss can undo the last).
    try {
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteEngine::~SqliteEngine()
{
    sqlite3_close(db_);
}

EngineStmt* SqliteEngine::prepare(const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        fail("prepare");
    return new SqliteStmt(stmt, *this);
}

void SqliteEngine::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DbError(std::string("exec: ") + message, sqlite3_extended_errcode(db_));
    }
}

int SqliteEngine::changes() const
{
    return sqlite3_changes(db_);
}

void SqliteEngine::begin(Writers)
{
    exec("BEGIN IMMEDIATE");
}

int SqliteEngine::schemaVersion()
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare");
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return version;
}

void SqliteEngine::setSchemaVersion(int version)
{
    exec(("PRAGMA user_version = " + std::to_string(version)).c_str());
}

void SqliteEngine::fail(const char* what) const
{
    throw DbError(std::string(what) + ": " + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

} // namespace store
