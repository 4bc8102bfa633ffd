#include "store/Backup.h"

#include "store/Db.h"
#include "store/Schema.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <unistd.h>

namespace store {

namespace {

struct Closer
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection openDb(const std::string& file, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        throw DbError("cannot open " + file + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)), rc);
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

void exec(sqlite3* db, const char* sql, const std::string& file)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(file + ": " + sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

// The first column of the first row of sql, as text; empty when there is none.
std::string firstText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {};
    std::string text;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        if (const unsigned char* value = sqlite3_column_text(stmt, 0))
            text = reinterpret_cast<const char*>(value);
    sqlite3_finalize(stmt);
    return text;
}

// Copies every page of from into to in one step, so the copy is one moment of from. A writer
// holding from for a moment is waited for.
void copy(sqlite3* from, sqlite3* to, const std::string& toName)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DbError(toName + ": " + sqlite3_errmsg(to), sqlite3_extended_errcode(to));
    int rc = SQLITE_OK;
    for (int tries = 0; tries < 250; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw DbError(toName + ": the copy failed: " + sqlite3_errstr(rc), rc);
}

} // namespace

std::optional<std::string> databaseFileProblem(const std::string& file)
{
    if (access(file.c_str(), R_OK) != 0)
        return file + ": " + std::strerror(errno);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const Connection db(raw);
    if (rc != SQLITE_OK)
        return file + ": not a SQLite database";
    const std::string check = firstText(raw, "PRAGMA quick_check");
    if (check.empty())
        return file + ": not a SQLite database";
    if (check != "ok")
        return file + ": damaged (" + check + ")";
    if (firstText(raw, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                       "('accounts', 'ledger', 'seats', 'rounds')") != "4")
        return file + ": not a Kelvira database";
    const int version = std::atoi(firstText(raw, "PRAGMA user_version").c_str());
    if (version > schemaVersion())
        return file + ": made by a newer kelvira-server (schema " + std::to_string(version) +
               ", this one knows " + std::to_string(schemaVersion()) + ")";
    return std::nullopt;
}

void backupDatabase(const std::string& from, const std::string& to)
{
    if (access(to.c_str(), F_OK) == 0)
        throw DbError(to + " exists already; a backup never overwrites a file");
    if (const std::optional<std::string> problem = databaseFileProblem(from))
        throw DbError(*problem);
    const std::string part = to + ".part-" + std::to_string(getpid());
    unlink(part.c_str());
    try {
        const Connection source = openDb(from, SQLITE_OPEN_READWRITE);
        {
            const Connection copyDb = openDb(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            copy(source.get(), copyDb.get(), to);
            // One file that opens on its own, its log folded in.
            exec(copyDb.get(), "PRAGMA journal_mode = DELETE", to);
        }
        // link() refuses an existing name: a file made there meanwhile is not replaced either.
        if (link(part.c_str(), to.c_str()) != 0)
            throw DbError(to + ": " +
                          (errno == EEXIST ? std::string("exists already; a backup never overwrites a file")
                                           : std::string(std::strerror(errno))));
    } catch (...) {
        unlink(part.c_str());
        throw;
    }
    unlink(part.c_str());
}

void restoreDatabase(const std::string& from, const std::string& to)
{
    if (const std::optional<std::string> problem = databaseFileProblem(from))
        throw DbError(*problem);
    const Connection source = openDb(from, SQLITE_OPEN_READONLY);
    // Opened as the server opens it: a log a killed server left is taken in first, then every
    // page is replaced in one transaction.
    const Connection target = openDb(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Held to the end: a server still reading or writing the file (whatever its control socket)
    // holds it open, and the lock is refused.
    sqlite3_busy_timeout(target.get(), 1000);
    if (sqlite3_exec(target.get(), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(target.get());
        if ((code & 0xff) == SQLITE_BUSY)
            throw DbError(to + " is in use (a server runs on it?); stop it before restoring", code);
        throw DbError(to + ": " + sqlite3_errmsg(target.get()), code);
    }
    copy(source.get(), target.get(), to);
    exec(target.get(), "PRAGMA wal_checkpoint(TRUNCATE)", to);
}

} // namespace store
