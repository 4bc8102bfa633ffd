#pragma once
// The commit of a request: its reads and writes in one database transaction, and what it
// answers, closes and changes in memory only after that transaction is committed. Requests
// handled between beginBatch and endBatch share one transaction, each in a savepoint of its
// own, and their answers go out after the batch's commit: many requests, one commit.

#include "game/Metrics.h"
#include "game/Transport.h"
#include "store/Engine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace store {
class Db;
}

namespace game {

class RequestCommit
{
  public:
    // The owner locks of a request that changes only rows its owners own (a player's account,
    // seat, rounds and ledger lines, a table): with them, where writers share the database, it
    // runs beside other processes' requests that name other owners; without, it waits for all
    // of them (store::Writers).
    using Owners = std::vector<int64_t>;
    // A session that asked for a request the database could not keep: it is to be told and
    // closed, since no repeat will be answered (or, after a failed batch, since what it holds in
    // memory may no longer match the database).
    using StorageLost = std::function<void(SessionId)>;
    // Sends the reads a request is about to make ahead of it (Stmt::ahead), with its savepoint
    // and locks.
    using ReadAhead = std::function<void()>;

    RequestCommit(store::Db& db, Transport& transport, Metrics& metrics, StorageLost storageLost);

    void beginBatch();
    void endBatch();

    // Runs fn in one transaction (in a batch, in the batch's, in a savepoint of its own). What
    // fn gave to send, closeAfter and afterCommit happens only once the transaction is
    // committed; when fn throws, its changes are rolled back and nothing of it happens. When
    // the database cannot be written, asking (when given) is lost to storage.
    void transact(const std::function<void()>& fn, SessionId asking = 0, const Owners& owners = {},
                  const ReadAhead& readAhead = {});
    // Runs fn, which reads and writes nothing stored: no transaction, and in a batch its answers
    // still go out after the batch's, in order.
    void withoutStore(const std::function<void()>& fn);
    // The session asked for a request of the running batch: should the batch fail to commit,
    // it is lost to storage.
    void asked(SessionId session);

    // What the request running now does once committed: an answer (dropped, with a warning,
    // when it does not fit one frame), a session closed after the answers, and a change of the
    // game's memory.
    void send(SessionId session, std::string text);
    void closeAfter(SessionId session) { closing_.push_back(session); }
    void afterCommit(std::function<void()> action) { afterCommit_.push_back(std::move(action)); }

  private:
    // Opens the batch's transaction for the first request in it that uses the database.
    void openBatch(store::Writers writers);
    // Commits the batch's transaction and sends what it held back.
    void finishBatch();
    // The request's part of the batch: its savepoint (with the owner locks on a shared batch),
    // its reads ahead, fn, and the savepoint rolled back when any of them fails.
    void inBatch(const std::function<void()>& fn, const Owners& owners, const ReadAhead& readAhead);
    // After the request failed with e: back to its savepoint; the batch is lost when a write of
    // the request before it failed.
    void rollBackRequest(const std::exception& e);
    // The statements taking owners' locks.
    std::vector<std::string> ownerLocks(const Owners& owners) const;
    // Forgets what the request gathered.
    void drop();
    // Delivers answers and closes sessions now, or holds them for the batch's commit.
    void sendOrHold(std::vector<std::pair<SessionId, std::string>>& outbox, std::vector<SessionId>& closing,
                    bool hold);
    void deliver(std::vector<std::pair<SessionId, std::string>>& outbox, std::vector<SessionId>& closing);

    store::Db& db_;
    Transport& transport_;
    Metrics& metrics_;
    StorageLost storageLost_;

    // The request running now.
    std::vector<std::pair<SessionId, std::string>> outbox_;
    std::vector<SessionId> closing_;
    std::vector<std::function<void()>> afterCommit_;

    // Between beginBatch and endBatch. The batch's transaction begins with its first request
    // that uses the database: a turn of heartbeats alone takes no lock and commits nothing.
    bool batching_ = false;
    bool open_ = false; // the batch's transaction is open
    store::Writers writers_ = store::Writers::Exclusive;
    bool lost_ = false;        // a write run later failed: the batch is rolled back at its end
    bool beginFailed_ = false; // the batch's requests run one transaction each
    // The last request's savepoint is released with the next one's (or by the commit).
    bool releasePending_ = false;
    std::vector<std::pair<SessionId, std::string>> heldOutbox_;
    std::vector<SessionId> heldClosing_;
    std::vector<SessionId> sessions_; // who asked in the batch
    Metrics::Clock::time_point began_;
};

} // namespace game
