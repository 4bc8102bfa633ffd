#include "store/PgEngine.h"

#include "store/Db.h"
#include "store/PgText.h"
#include "store/StoreLog.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace store {

namespace {

// Taken by every write transaction: "KELV" and the schema the tables are in, so that servers on
// different schemas of one database do not wait for each other.
constexpr const char* WritersLock = "SELECT pg_advisory_xact_lock(1262832726, hashtext(current_schema()))";
constexpr const char* SharedWritersLock =
    "SELECT pg_advisory_xact_lock_shared(1262832726, hashtext(current_schema()))";

// The state of an error that comes with a lost connection (libpq gives none of its own): a
// storage failure, as no repeat on this connection can succeed.
constexpr const char* LostConnection = "08006";

bool identifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The tables named after each of the words (" FROM ", " JOIN ", ...) in sql.
std::vector<std::string> tablesAfter(std::string_view sql, std::initializer_list<std::string_view> words)
{
    std::vector<std::string> tables;
    for (std::string_view word : words) {
        for (size_t at = sql.find(word); at != std::string_view::npos; at = sql.find(word, at + 1)) {
            size_t end = at + word.size();
            while (end < sql.size() && identifierChar(sql[end]))
                ++end;
            if (end > at + word.size())
                tables.emplace_back(sql.substr(at + word.size(), end - at - word.size()));
        }
    }
    return tables;
}

// What a statement reads (empty: not known) and writes (empty: not known, or nothing for a
// read), for the reads sent ahead: a write ends only those of the tables it changes.
std::vector<std::string> tablesRead(std::string_view sql)
{
    return tablesAfter(sql, {" FROM ", " JOIN "});
}

std::vector<std::string> tablesWritten(std::string_view sql)
{
    // The money move (see the schema's migrations).
    if (sql.starts_with("SELECT kelvira_move("))
        return {"accounts", "seats", "rounds", "ledger"};
    for (std::string_view start : {"UPDATE ", "INSERT INTO ", "DELETE FROM "})
        if (sql.starts_with(start))
            return tablesAfter(sql.substr(0, start.size() + 64), {start});
    return {};
}

PgEngine::Ending endingOf(std::string_view sql)
{
    if (sql == "COMMIT" || sql == "END")
        return PgEngine::Ending::Commit;
    if (sql == "ROLLBACK")
        return PgEngine::Ending::Rollback;
    return PgEngine::Ending::None;
}

class PgStmt : public EngineStmt
{
  public:
    PgStmt(PgEngine& engine, std::string name, pg::Numbered sql, PgEngine::Ending ending)
        : engine_(engine), name_(std::move(name)), sql_(std::move(sql.sql)),
          values_(static_cast<size_t>(sql.parameters)), set_(static_cast<size_t>(sql.parameters), false),
          ending_(ending), reads_(sql_.starts_with("SELECT ") && !sql_.starts_with("SELECT kelvira_move(")),
          tablesRead_(tablesRead(sql_)), tablesWritten_(tablesWritten(sql_)), generation_(engine.generation())
    {}
    ~PgStmt() override
    {
        PQclear(result_);
        PQclear(ahead_);
        engine_.forget(&ahead_);
    }
    PgStmt(const PgStmt&) = delete;
    PgStmt& operator=(const PgStmt&) = delete;

    void reset() override
    {
        PQclear(result_);
        result_ = nullptr;
        ran_ = false;
        row_ = -1;
        std::fill(set_.begin(), set_.end(), false);
    }

    void bind(int index, int64_t value) override { slot(index) = std::to_string(value); }
    void bind(int index, std::string_view value) override { slot(index).assign(value); }
    void bindReal(int index, double value) override
    {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        slot(index).assign(buffer, end);
    }
    void bindNull(int index) override
    {
        slot(index);
        set_[static_cast<size_t>(index - 1)] = false;
    }

    bool step() override
    {
        if (!ran_) {
            ran_ = true;
            prepared();
            result_ = takeAhead();
            if (!result_)
                result_ =
                    engine_.runPrepared(name_, values(), ending_, reads_ ? nullptr : &tablesWritten_, sql_);
        }
        if (!result_ || PQresultStatus(result_) != PGRES_TUPLES_OK)
            return false;
        if (row_ < PQntuples(result_))
            ++row_;
        return row_ < PQntuples(result_);
    }

    int64_t integer(int column) const override
    {
        const char* p = value(column);
        if (!p)
            return 0;
        // Whole numbers only: SUM() over BIGINT comes as numeric, still without a fraction.
        int64_t v = 0;
        std::from_chars(p, p + std::strlen(p), v);
        return v;
    }

    double real(int column) const override
    {
        const char* p = value(column);
        double v = 0;
        if (p) // from_chars, unlike strtod, reads '.' whatever the locale
            std::from_chars(p, p + std::strlen(p), v);
        return v;
    }

    std::string text(int column) const override
    {
        const char* p = value(column);
        return p ? std::string(p, static_cast<size_t>(PQgetlength(result_, row_, column))) : std::string();
    }

    bool isNull(int column) const override { return value(column) == nullptr; }

    void runLater() override
    {
        prepared();
        engine_.sendLater(name_, values(), tablesWritten_);
        ran_ = true;
    }

    void ahead() override { sendAhead(false); }
    void aheadOnce() override { sendAhead(true); }

  private:
    void sendAhead(bool once)
    {
        if (!reads_)
            return;
        prepared();
        PQclear(std::exchange(ahead_, nullptr));
        aheadValues_ = values_;
        aheadSet_ = set_;
        aheadOnce_ = once;
        aheadEra_ = once ? engine_.requestEra() : engine_.eraOf(tablesRead_);
        aheadSent_ = true;
        engine_.sendAhead(name_, values(), &ahead_);
    }

    // The rows sent ahead for these bindings (a copy: they serve every run until a write), when
    // nothing was written since; the queue is sent first when they are still on their way.
    pg_result* takeAhead()
    {
        if (!aheadSent_ && !ahead_)
            return nullptr;
        if ((aheadOnce_ ? engine_.requestEra() : engine_.eraOf(tablesRead_)) != aheadEra_) {
            aheadSent_ = false; // a result still on its way is dropped when it lands
            PQclear(std::exchange(ahead_, nullptr));
            return nullptr;
        }
        bool same = set_ == aheadSet_;
        for (size_t i = 0; same && i < values_.size(); ++i)
            same = !set_[i] || values_[i] == aheadValues_[i];
        if (!same)
            return nullptr;
        // Still on its way: the queue goes now.
        if (std::exchange(aheadSent_, false) && engine_.awaits(&ahead_))
            engine_.flush();
        if (!ahead_ || PQresultStatus(ahead_) != PGRES_TUPLES_OK)
            return nullptr;
        if (aheadOnce_)
            return std::exchange(ahead_, nullptr);
        return PQcopyResult(ahead_, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES);
    }

    // A new connection knows none of the old one's statements.
    void prepared()
    {
        if (engine_.ready() != generation_) {
            engine_.prepareNamed(name_, sql_, static_cast<int>(values_.size()), ending_);
            generation_ = engine_.generation();
        }
    }

    std::vector<const char*> values() const
    {
        std::vector<const char*> v(values_.size());
        for (size_t i = 0; i < values_.size(); ++i)
            v[i] = set_[i] ? values_[i].c_str() : nullptr;
        return v;
    }

    std::string& slot(int index)
    {
        if (index < 1 || index > static_cast<int>(values_.size()))
            throw DbError("bind: the statement has no parameter " + std::to_string(index));
        set_[static_cast<size_t>(index - 1)] = true;
        return values_[static_cast<size_t>(index - 1)];
    }

    // The column's text on the current row, nullptr for NULL or no such column.
    const char* value(int column) const
    {
        if (!result_ || row_ < 0 || row_ >= PQntuples(result_) || column < 0 ||
            column >= PQnfields(result_) || PQgetisnull(result_, row_, column))
            return nullptr;
        return PQgetvalue(result_, row_, column);
    }

    PgEngine& engine_;
    const std::string name_;
    const std::string sql_;
    std::vector<std::string> values_;
    std::vector<bool> set_;
    const PgEngine::Ending ending_;
    const bool reads_; // a SELECT: changes nothing
    const std::vector<std::string> tablesRead_;
    const std::vector<std::string> tablesWritten_;
    int generation_;
    pg_result* result_ = nullptr;
    // A read sent ahead (see ahead()): its rows once they came, the bindings it went with, and
    // the connection's era then.
    pg_result* ahead_ = nullptr;
    bool aheadSent_ = false;
    bool aheadOnce_ = false;
    std::vector<std::string> aheadValues_;
    std::vector<bool> aheadSet_;
    uint64_t aheadEra_ = 0;
    bool ran_ = false;
    int row_ = -1;
};

} // namespace

PgEngine::PgEngine(const std::string& address)
{
    conn_ = PQconnectdb(address.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError("cannot connect to " + pg::redacted(address) + ": " + message, 0, LostConnection);
    }
    // Notices (a table that already exists, a ROLLBACK outside a transaction) are not errors.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    if (!setUp()) {
        const std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError("cannot set the connection up: " + message);
    }
}

bool PgEngine::setUp()
{
    // Texts are kept byte for byte as SQLite keeps them (players' texts are Windows-1252, the
    // console's UTF-8): a SQL_ASCII database takes them unconverted; any other is told UTF-8 and
    // refuses what is not.
    const char* server = PQparameterStatus(conn_, "server_encoding");
    const char* client = server && std::strcmp(server, "SQL_ASCII") == 0 ? "SQL_ASCII" : "UTF8";
    // Messages without their detail, which can quote the values of a row (see primaryMessage).
    PQsetErrorVerbosity(conn_, PQERRORS_TERSE);
    return PQsetClientEncoding(conn_, client) == 0;
}

void PgEngine::enterPipeline()
{
    if (queue_.empty() && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn_) != 1)
        throw DbError(std::string("cannot queue a statement: ") + PQerrorMessage(conn_), 0, LostConnection);
}

void PgEngine::send(const std::string& name, const std::vector<const char*>& values, pg_result** keep)
{
    enterPipeline();
    if (PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                            nullptr, 0) != 1) {
        const std::string message = PQerrorMessage(conn_);
        try {
            flush();
        } catch (const DbError&) {
        }
        throw DbError("cannot queue a statement: " + message, 0, LostConnection);
    }
    queue_.push_back({keep});
}

void PgEngine::wrote(const std::vector<std::string>& tables)
{
    ++writes_;
    if (tables.empty())
        ++era_;
    for (const std::string& t : tables)
        ++tableEras_[t];
}

uint64_t PgEngine::eraOf(const std::vector<std::string>& tables) const
{
    if (tables.empty())
        return era_ + writes_;
    uint64_t era = era_;
    for (const std::string& t : tables)
        if (const auto it = tableEras_.find(t); it != tableEras_.end())
            era += it->second;
    return era;
}

void PgEngine::sendLater(const std::string& name, const std::vector<const char*>& values,
                         const std::vector<std::string>& writes)
{
    wrote(writes);
    send(name, values, nullptr);
}

void PgEngine::sendAhead(const std::string& name, const std::vector<const char*>& values, pg_result** slot)
{
    send(name, values, slot);
}

bool PgEngine::awaits(pg_result* const* slot) const
{
    for (const Pending& p : queue_)
        if (p.keep == slot)
            return true;
    return false;
}

void PgEngine::forget(pg_result** slot)
{
    for (Pending& p : queue_)
        if (p.keep == slot)
            p.keep = nullptr;
}

pg_result* PgEngine::runPrepared(const std::string& name, const std::vector<const char*>& values,
                                 Ending ending, const std::vector<std::string>* writes, std::string_view sql)
{
    if (writes)
        wrote(*writes);
    qCDebug(lcStore, "round trip %llu: %zu queued, then %.*s",
            static_cast<unsigned long long>(roundTrips_ + 1), queue_.size(),
            static_cast<int>(std::min<size_t>(sql.size(), 80)), sql.data());
    if (queue_.empty()) {
        ++roundTrips_;
        return check(PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                    nullptr, nullptr, 0),
                     "step", ending);
    }
    // Behind the queued statements, in the same round trip.
    send(name, values, nullptr);
    const std::vector<pg_result*> last = sync(1);
    return check(last.empty() ? nullptr : last[0], "step", ending);
}

void PgEngine::queue(const std::string& sql)
{
    enterPipeline();
    if (PQsendQueryParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
        const std::string message = PQerrorMessage(conn_);
        try {
            flush();
        } catch (const DbError&) {
        }
        throw DbError("cannot queue a statement: " + message, 0, LostConnection);
    }
    queue_.push_back({});
}

void PgEngine::runEach(const std::vector<std::string>& statements)
{
    // Each on its own in the pipeline: one round trip for all, the queued ones before them.
    qCDebug(lcStore, "round trip %llu: %zu queued, then %zu statements from %.80s",
            static_cast<unsigned long long>(roundTrips_ + 1), queue_.size(), statements.size(),
            statements.empty() ? "" : statements[0].c_str());
    ++era_;
    ++requestEra_;
    enterPipeline();
    size_t sent = 0;
    for (const std::string& sql : statements) {
        if (PQsendQueryParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            break; // the connection failed: the sync reports it
        queue_.push_back({});
        ++sent;
    }
    const std::vector<pg_result*> results = sync(static_cast<int>(sent));
    for (size_t i = 0; i < results.size(); ++i) {
        // The first failure throws; the rest are freed.
        try {
            PQclear(check(results[i], "exec", endingOf(statements[i])));
        } catch (const DbError&) {
            for (size_t j = i + 1; j < results.size(); ++j)
                PQclear(results[j]);
            throw;
        }
    }
    if (results.size() < statements.size())
        throw DbError(std::string("exec: ") + PQerrorMessage(conn_), 0, LostConnection);
}

void PgEngine::flush()
{
    if (!queue_.empty())
        sync(0);
}

std::vector<pg_result*> PgEngine::sync(int kept)
{
    const std::vector<Pending> pending = std::exchange(queue_, {});
    const size_t mark = std::exchange(mark_, 0);
    const int queued = static_cast<int>(pending.size());
    if (kept == 0)
        qCDebug(lcStore, "round trip %llu: %d queued", static_cast<unsigned long long>(roundTrips_ + 1),
                queued);
    ++roundTrips_;
    std::vector<pg_result*> results;
    const bool synced = PQpipelineSync(conn_) == 1;
    bool failed = !synced;
    pg_result* failure = nullptr; // the first failed result, when there is one
    size_t failedAt = synced ? pending.size() : 0;
    // Each statement's result and a null after it; the last `kept` results are the caller's.
    for (int i = 0; i < queued && synced; ++i) {
        pg_result* r = PQgetResult(conn_);
        if (!r) {
            failed = true;
            break;
        }
        while (pg_result* extra = PQgetResult(conn_))
            PQclear(extra);
        const ExecStatusType status = PQresultStatus(r);
        if (i >= queued - kept) {
            results.push_back(r);
        } else if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !failed) {
            failed = true;
            failure = r;
            failedAt = static_cast<size_t>(i);
        } else if (pg_result** keep = pending[static_cast<size_t>(i)].keep; keep && !failed) {
            PQclear(*keep);
            *keep = r;
        } else {
            PQclear(r);
        }
    }
    // What is left up to the sync (nothing, unless the connection failed), then out of the
    // pipeline.
    for (int nulls = 0; synced && nulls < 2;) {
        pg_result* r = PQgetResult(conn_);
        if (!r) {
            ++nulls;
            continue;
        }
        nulls = 0;
        const bool done = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (done)
            break;
    }
    PQexitPipelineMode(conn_);
    if (PQstatus(conn_) == CONNECTION_OK)
        inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
    if (!failed)
        return results;
    // The reads sent ahead in this queue are not kept: one at or after the failure never ran,
    // and its slot still holds an earlier send's rows, perhaps of other bindings.
    for (const Pending& p : pending) {
        if (p.keep) {
            PQclear(*p.keep);
            *p.keep = nullptr;
        }
    }
    for (pg_result* r : results)
        PQclear(r);
    DbError error = errorOf(failure, "a statement run later failed");
    PQclear(failure);
    error.later = true;
    error.earlier = failedAt < mark;
    throw error;
}

int PgEngine::ready()
{
    // Only between transactions: a transaction the server dropped with the connection must fail
    // to its end, never go on in a new session statement by statement.
    if (PQstatus(conn_) == CONNECTION_BAD && !inTransaction_) {
        PQreset(conn_);
        if (PQstatus(conn_) == CONNECTION_OK && setUp())
            ++generation_;
    }
    return generation_;
}

void PgEngine::prepareNamed(const std::string& name, const std::string& sql, int parameters, Ending ending)
{
    flush();
    qCDebug(lcStore, "round trip %llu: prepare %.80s", static_cast<unsigned long long>(roundTrips_ + 1),
            sql.c_str());
    ++roundTrips_;
    PQclear(check(PQprepare(conn_, name.c_str(), sql.c_str(), parameters, nullptr), "prepare", ending));
}

bool PgEngine::keepsTextBytes() const
{
    const char* server = PQparameterStatus(conn_, "server_encoding");
    return server && std::strcmp(server, "SQL_ASCII") == 0;
}

PgEngine::~PgEngine()
{
    PQfinish(conn_);
}

pg_result* PgEngine::check(pg_result* result, const char* what, Ending ending)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (PQstatus(conn_) == CONNECTION_OK)
        inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
    else if (ending != Ending::None)
        inTransaction_ = false; // the server ended it with the connection
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        const char* command = PQcmdStatus(result);
        // A COMMIT of a transaction that failed on the way answers ROLLBACK, not an error.
        if (ending == Ending::Commit && std::strcmp(command, "ROLLBACK") == 0) {
            PQclear(result);
            throw DbError(std::string(what) + ": the transaction failed earlier and was rolled back", 0,
                          "25P02");
        }
        if (std::strncmp(command, "INSERT", 6) == 0 || std::strncmp(command, "UPDATE", 6) == 0 ||
            std::strncmp(command, "DELETE", 6) == 0)
            changes_ = std::atoi(PQcmdTuples(result));
        return result;
    }
    DbError error = errorOf(result, what);
    PQclear(result);
    throw error;
}

// The message logged and shown for a failed statement: PostgreSQL's primary text alone. Its
// detail would quote the row a constraint refused (a password's hash, a chat line) or the key
// that is taken, and a data exception's text ends in the value it could not take (": "abc"",
// ": 0xe9 0x20"), which is cut off.
std::string PgEngine::primaryMessage(const pg_result* result, const std::string& state)
{
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (!primary)
        return {};
    std::string message = primary;
    if (state.starts_with("22")) {
        const size_t colon = message.find(": ");
        if (colon != std::string::npos)
            message.erase(colon);
    }
    return message;
}

DbError PgEngine::errorOf(const pg_result* result, const char* what) const
{
    std::string state;
    std::string message;
    if (result) {
        const char* s = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        state = s ? s : "";
        message = primaryMessage(result, state);
        if (message.empty()) // a failure libpq itself reports
            message = PQresultErrorMessage(result);
    }
    if (message.empty())
        message = PQerrorMessage(conn_);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    if (PQstatus(conn_) == CONNECTION_BAD)
        state = LostConnection;
    return DbError(std::string(what) + ": " + message, 0, state.empty() ? "XX000" : state);
}

EngineStmt* PgEngine::prepare(const char* sql)
{
    pg::Numbered numbered = pg::numberPlaceholders(sql);
    std::string name = "k";
    name += std::to_string(++statements_);
    ready();
    // A COMMIT or ROLLBACK that cannot even be prepared on a lost connection still ends the
    // transaction the server dropped.
    const Ending ending = endingOf(sql);
    prepareNamed(name, numbered.sql, numbered.parameters, ending);
    return new PgStmt(*this, std::move(name), std::move(numbered), ending);
}

void PgEngine::exec(const char* sql)
{
    flush();
    ready();
    qCDebug(lcStore, "round trip %llu: %.80s", static_cast<unsigned long long>(roundTrips_ + 1), sql);
    ++roundTrips_;
    ++era_;
    ++requestEra_;
    PQclear(check(PQexec(conn_, sql), "exec", endingOf(sql)));
}

void PgEngine::begin(Writers writers)
{
    try {
        exec(("BEGIN; " + std::string(writers == Writers::Shared ? SharedWritersLock : WritersLock)).c_str());
    } catch (const DbError&) {
        // The BEGIN may have gone through before the lock failed: end it, as SQLite leaves no
        // transaction behind a failed BEGIN IMMEDIATE.
        ++roundTrips_;
        PQclear(PQexec(conn_, "ROLLBACK"));
        inTransaction_ = false;
        throw;
    }
}

void PgEngine::beginQueued(Writers writers)
{
    // A BEGIN that fails leaves no transaction; one whose lock fails is ended by the caller's
    // ROLLBACK, as the failure comes with a later statement.
    ready();
    queue("BEGIN");
    queue(writers == Writers::Shared ? SharedWritersLock : WritersLock);
}

std::string PgEngine::ownerLock(int64_t key) const
{
    // The single-number advisory locks, apart from the writers' pair of numbers: the schema in
    // the high half, the key's low 32 bits in the low half. Keys that share their low bits only
    // wait for each other.
    return "SELECT pg_advisory_xact_lock((hashtext(current_schema())::bigint << 32) | " +
           std::to_string(key & 0xffffffffLL) + ")";
}

int PgEngine::schemaVersion()
{
    flush();
    pg_result* r = check(PQexec(conn_, "SELECT to_regclass('schema_version') IS NOT NULL"), "schema version");
    const bool exists = PQntuples(r) == 1 && std::strcmp(PQgetvalue(r, 0, 0), "t") == 0;
    PQclear(r);
    if (!exists)
        return 0;
    r = check(PQexec(conn_, "SELECT max(version) FROM schema_version"), "schema version");
    const int version = PQntuples(r) == 1 && !PQgetisnull(r, 0, 0) ? std::atoi(PQgetvalue(r, 0, 0)) : 0;
    PQclear(r);
    return version;
}

void PgEngine::setSchemaVersion(int version)
{
    exec(("CREATE TABLE IF NOT EXISTS schema_version(version BIGINT NOT NULL); DELETE FROM schema_version; "
          "INSERT INTO schema_version(version) VALUES (" +
          std::to_string(version) + ")")
             .c_str());
}

std::string PgEngine::ddl(std::string_view sqliteDdl) const
{
    return pg::ddl(sqliteDdl);
}

} // namespace store
