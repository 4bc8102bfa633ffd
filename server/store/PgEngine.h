#pragma once
// The PostgreSQL engine: one libpq connection, statements prepared once per connection and run
// with text parameters whose types the server infers, results read as text.

#include "store/Engine.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace store {

struct DbError;

class PgEngine : public Engine
{
  public:
    // Connects to a postgresql:// (or postgres://) address.
    explicit PgEngine(const std::string& address);
    ~PgEngine() override;
    PgEngine(const PgEngine&) = delete;
    PgEngine& operator=(const PgEngine&) = delete;

    Dialect dialect() const override { return Dialect::Postgres; }
    EngineStmt* prepare(const char* sql) override;
    void exec(const char* sql) override;
    int changes() const override { return changes_; }
    // BEGIN, then the writers' transaction-level advisory lock: an exclusive writer follows every
    // other writer of the database, in all processes, as SQLite's single writer does; shared ones
    // run side by side and keep apart through their owner locks.
    void begin(Writers writers) override;
    void beginQueued(Writers writers) override;
    bool sharesWriters() const override { return true; }
    std::string ownerLock(int64_t key) const override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    std::string ddl(std::string_view sqliteDdl) const override;

    bool keepsTextBytes() const override;
    // What a statement does to the transaction around it.
    enum class Ending
    {
        None,
        Commit,
        Rollback
    };

    pg_conn* connection() const { return conn_; }
    // Takes over a finished command's result: notes the rows it changed and whether a
    // transaction is open, and throws DbError (the result freed) when it failed or when a COMMIT
    // ended in a rollback.
    pg_result* check(pg_result* result, const char* what, Ending ending = Ending::None);
    // Connects again when the connection was lost outside a transaction. Returns the
    // connection's generation: statements prepared in an older one are prepared again.
    int ready();
    int generation() const { return generation_; }
    void prepareNamed(const std::string& name, const std::string& sql, int parameters, Ending ending);
    // Queues a prepared statement whose result nobody reads (libpq's pipeline mode): a write.
    void sendLater(const std::string& name, const std::vector<const char*>& values,
                   const std::vector<std::string>& writes);
    // Queues a prepared read whose result goes to *slot when the queue is sent (replacing what
    // was there); when a statement of the queue failed, the slot is emptied instead.
    void sendAhead(const std::string& name, const std::vector<const char*>& values, pg_result** slot);
    // Whether a result for the slot is still to come.
    bool awaits(pg_result* const* slot) const;
    // A slot given to sendAhead is gone.
    void forget(pg_result** slot);
    // Runs a prepared statement and returns its result, sending what was queued before it in
    // the same round trip. writes: the tables it changes (empty: not known), nullptr for a read.
    pg_result* runPrepared(const std::string& name, const std::vector<const char*>& values, Ending ending,
                           const std::vector<std::string>* writes, std::string_view sql = {});
    // Counts what ends the reads sent ahead of the tables: the writes to them sent on this
    // connection, writes to tables not known, and the marks between one request's work and the
    // next. A read sent ahead stands while it is the same (any write ends one of tables not
    // known).
    uint64_t eraOf(const std::vector<std::string>& tables) const;
    // Counts what ends the reads sent ahead once (aheadOnce): the marks between requests and
    // the statements run without parameters (transactions' ends among them).
    uint64_t requestEra() const { return requestEra_; }
    void flush() override;
    void runEach(const std::vector<std::string>& statements) override;
    void queue(const std::string& sql) override;
    void markEarlier() override
    {
        mark_ = queue_.size();
        ++era_;
        ++requestEra_;
    }
    uint64_t roundTrips() const override { return roundTrips_; }

  private:
    // A write to the tables (empty: not known) was sent.
    void wrote(const std::vector<std::string>& tables);
    // The session's settings, on every connection.
    bool setUp();
    // The error a failed result (or, without one, the connection) stands for.
    DbError errorOf(const pg_result* result, const char* what) const;
    static std::string primaryMessage(const pg_result* result, const std::string& state);
    // Into pipeline mode unless there already.
    void enterPipeline();
    // Queues a prepared statement; its result goes to keep when given.
    void send(const std::string& name, const std::vector<const char*>& values, pg_result** keep);
    // Ends the pipeline: reads every queued statement's result and returns the last `kept`
    // ones; throws DbError (later set) for the first failure among the others.
    std::vector<pg_result*> sync(int kept);

    pg_conn* conn_ = nullptr;
    int changes_ = 0;
    int statements_ = 0;
    int generation_ = 0;
    bool inTransaction_ = false;
    // Statements sent in pipeline mode and not yet answered, each with where its result is kept
    // (nowhere but for reads sent ahead).
    struct Pending
    {
        pg_result** keep = nullptr;
    };
    std::vector<Pending> queue_;
    size_t mark_ = 0; // the statements queued before it are earlier work's
    uint64_t roundTrips_ = 0;
    uint64_t era_ = 0;    // marks, and writes to tables not known
    uint64_t writes_ = 0; // every write
    std::unordered_map<std::string, uint64_t> tableEras_;
    uint64_t requestEra_ = 0;
};

} // namespace store
