#include "store/Db.h"

#include "store/PgEngine.h"
#include "store/PgText.h"
#include "store/SqliteEngine.h"

#include <sqlite3.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace store {

// The statement lives on in the cache. Without the reset, a SQLite query left halfway through its
// rows would keep its read snapshot open.
Stmt::~Stmt()
{
    if (stmt_)
        stmt_->reset();
}

Stmt& Stmt::bind(int index, int64_t value)
{
    stmt_->bind(index, value);
    return *this;
}

Stmt& Stmt::bind(int index, std::string_view value)
{
    stmt_->bind(index, value);
    return *this;
}

Stmt& Stmt::bindNull(int index)
{
    stmt_->bindNull(index);
    return *this;
}

Stmt& Stmt::bindReal(int index, double value)
{
    stmt_->bindReal(index, value);
    return *this;
}

bool Stmt::step()
{
    return stmt_->step();
}

void Stmt::run()
{
    while (step()) {
    }
}

void Stmt::runLater()
{
    stmt_->runLater();
}

void Stmt::ahead()
{
    stmt_->ahead();
}

void Stmt::aheadOnce()
{
    stmt_->aheadOnce();
}

// For an INSERT that returns its id as the first column. The id is read before run() steps on,
// because the row is gone after that.
int64_t Stmt::insertedId()
{
    if (!step())
        throw DbError("an insert returned no id");
    const int64_t id = integer(0);
    run();
    return id;
}

int64_t Stmt::integer(int column) const
{
    return stmt_->integer(column);
}

std::string Stmt::text(int column) const
{
    return stmt_->text(column);
}

double Stmt::real(int column) const
{
    return stmt_->real(column);
}

bool Stmt::isNull(int column) const
{
    return stmt_->isNull(column);
}

Db::Db(const std::string& address)
{
    if (pg::isAddress(address))
        engine_ = std::make_unique<PgEngine>(address);
    else
        engine_ = std::make_unique<SqliteEngine>(address);
}

Db::~Db()
{
    cache_.clear(); // the statements go before their connection
}

// Two live Stmts with the same SQL share one prepared statement: the second query resets the first
// in the middle of its rows.
Stmt Db::query(const char* sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end())
        it = cache_.emplace(sql, std::unique_ptr<EngineStmt>(engine_->prepare(sql))).first;
    it->second->reset();
    return Stmt(it->second.get());
}

void Db::exec(const char* sql)
{
    engine_->exec(sql);
}

// IMMEDIATE takes SQLite's write lock at the start, so a transaction can't read first and then
// fail to become a writer. The writers argument has no effect there.
void Db::begin(Writers writers)
{
    // SQLite's BEGIN is cheap to keep prepared; PostgreSQL's takes a lock in the same trip.
    if (dialect() == Dialect::Sqlite)
        query("BEGIN IMMEDIATE").run();
    else
        engine_->begin(writers);
}

void Db::beginQueued(Writers writers)
{
    if (dialect() == Dialect::Sqlite)
        begin(writers);
    else
        engine_->beginQueued(writers);
}

void Db::runEach(const std::vector<std::string>& statements)
{
    // SQLite runs cached statements faster than it parses them again.
    if (dialect() == Dialect::Sqlite) {
        for (const std::string& sql : statements)
            query(sql.c_str()).run();
        return;
    }
    engine_->runEach(statements);
}

void Db::queue(const std::string& sql)
{
    if (dialect() == Dialect::Sqlite)
        query(sql.c_str()).run();
    else
        engine_->queue(sql);
}

void Db::execDdl(std::string_view sqliteDdl)
{
    exec(engine_->ddl(sqliteDdl).c_str());
}

// On SQLite, 2500 pages of 4096 bytes give 10,240,000; free pages inside the file count too.
int64_t Db::storedBytes()
{
    Stmt s = query(dialect() == Dialect::Sqlite
                       ? "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"
                       : "SELECT pg_database_size(current_database())");
    return s.step() ? s.integer(0) : 0;
}

int Db::changes() const
{
    return engine_->changes();
}

// Null on PostgreSQL.
sqlite3* Db::handle() const
{
    const auto* sqlite = dynamic_cast<const SqliteEngine*>(engine_.get());
    return sqlite ? sqlite->handle() : nullptr;
}

// A filled state is an SQLSTATE and is judged by its two-character class: 53100, disk full, falls
// under 53. 25006 is compared whole because the rest of class 25 isn't about storage.
bool DbError::storageFailure() const
{
    if (!state.empty()) {
        // Insufficient resources, system errors, internal errors, a read-only transaction, and a
        // lost connection; constraint violations (23) and the like are refusals.
        const std::string_view cls = std::string_view(state).substr(0, 2);
        return cls == "53" || cls == "58" || cls == "XX" || cls == "08" || state == "25006";
    }
    // The low byte is SQLite's primary code: the extended 1034, a failed fsync, becomes 10,
    // SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

void keepFreedMemory()
{
#ifdef __GLIBC__
    // glibc returns the top of the heap to the system only past 64 MiB free, and asks for 8 MiB
    // extra when it grows, which saves repeated system calls.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 8 << 20);
#endif
}

Transaction::Transaction(Db& db, Writers writers) : db_(db)
{
    db_.begin(writers);
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.query("ROLLBACK").run();
        } catch (const DbError&) {
            // A statement queued before it failed, and the ROLLBACK behind it did not run: once
            // more, on its own. SQLite rolls back on its own when the statement failed, and
            // refuses this one.
            try {
                db_.exec("ROLLBACK");
            } catch (const DbError&) {
            }
        }
    }
}

// done_ is set after COMMIT has passed: if it throws, the destructor still rolls back.
void Transaction::commit()
{
    db_.query("COMMIT").run();
    done_ = true;
}

} // namespace store
