#include "game/RequestCommit.h"

#include "game/GameLog.h"
#include "proto/Frame.h"
#include "store/Db.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace game {

RequestCommit::RequestCommit(store::Db& db, Transport& transport, Metrics& metrics, StorageLost storageLost)
    : db_(db), transport_(transport), metrics_(metrics), storageLost_(std::move(storageLost))
{}

void RequestCommit::send(SessionId session, std::string text)
{
    if (text.size() > static_cast<size_t>(frame::MaxPayload)) {
        qCWarning(lcGame, "dropped an answer of %zu characters: it does not fit one frame", text.size());
        return;
    }
    outbox_.emplace_back(session, std::move(text));
}

void RequestCommit::drop()
{
    outbox_.clear();
    closing_.clear();
    afterCommit_.clear();
}

void RequestCommit::transact(const std::function<void()>& fn, SessionId asking, const Owners& owners,
                             const ReadAhead& readAhead)
{
    drop();
    using W = store::Writers;
    const W writers = !owners.empty() && db_.sharesWriters() ? W::Shared : W::Exclusive;
    if (batching_) {
        // An exclusive request waits for every shared writer: the shared batch so far ends here.
        if (open_ && writers_ == W::Shared && writers == W::Exclusive) {
            finishBatch();
            sessions_.clear();
        }
        if (!open_)
            openBatch(writers);
    }
    try {
        if (open_) {
            inBatch(fn, owners, readAhead);
        } else {
            const auto began = Metrics::Clock::now();
            store::Transaction tx(db_, writers);
            if (writers == W::Shared)
                for (const std::string& lock : ownerLocks(owners))
                    db_.queue(lock);
            if (readAhead)
                readAhead();
            fn();
            tx.commit();
            metrics_.transaction(Metrics::secondsSince(began));
        }
    } catch (const std::exception& e) {
        // The request changes nothing; the client's own repeat (or the player) tries again.
        qCWarning(lcGame, "request failed and was rolled back: %s", e.what());
        drop();
        // Unless nothing can be written at all: then no repeat will ever be answered.
        const auto* db = dynamic_cast<const store::DbError*>(&e);
        if (asking != 0 && db && db->storageFailure())
            storageLost_(asking);
        return;
    }
    // Taken out first: the actions, delivering and closing may come back here for another
    // session.
    auto actions = std::move(afterCommit_);
    auto outbox = std::move(outbox_);
    auto closing = std::move(closing_);
    drop();
    for (auto& action : actions)
        action();
    sendOrHold(outbox, closing, open_);
}

void RequestCommit::inBatch(const std::function<void()>& fn, const Owners& owners, const ReadAhead& readAhead)
{
    // The last request's savepoint released, this one's, its owner locks and its reads sent
    // ahead: on PostgreSQL all of it goes with the request's first statement that waits for an
    // answer, behind the last request's writes, in one round trip.
    try {
        if (std::exchange(releasePending_, false))
            db_.queue("RELEASE request");
        db_.markEarlier();
        db_.queue("SAVEPOINT request");
        if (writers_ == store::Writers::Shared)
            for (const std::string& lock : ownerLocks(owners))
                db_.queue(lock);
        if (readAhead)
            readAhead();
        fn();
    } catch (const std::exception& e) {
        rollBackRequest(e);
        throw;
    }
    releasePending_ = true; // with the next request's savepoint, or by the commit
}

void RequestCommit::rollBackRequest(const std::exception& e)
{
    // A write the last request left to run later failed with this one: that request is
    // answered already, so the batch is not kept.
    const auto lostEarlier = [this](const std::exception& failure) {
        const auto* db = dynamic_cast<const store::DbError*>(&failure);
        if (db && db->earlier)
            lost_ = true;
    };
    lostEarlier(e);
    try {
        db_.flush(); // what is still queued fails or runs before the rollback
    } catch (const std::exception& late) {
        lostEarlier(late);
    }
    // The savepoint may stand or not (the owner lock failed): the batch goes on without this.
    try {
        db_.exec("ROLLBACK TO request; RELEASE request");
    } catch (const std::exception&) {
    }
}

std::vector<std::string> RequestCommit::ownerLocks(const Owners& owners) const
{
    std::vector<std::string> statements;
    for (int64_t key : owners)
        statements.push_back(db_.ownerLock(key));
    return statements;
}

void RequestCommit::deliver(std::vector<std::pair<SessionId, std::string>>& outbox,
                            std::vector<SessionId>& closing)
{
    for (auto& [session, text] : outbox)
        transport_.deliver(session, text);
    for (SessionId session : closing)
        transport_.close(session);
}

void RequestCommit::sendOrHold(std::vector<std::pair<SessionId, std::string>>& outbox,
                               std::vector<SessionId>& closing, bool hold)
{
    if (!hold) {
        deliver(outbox, closing);
        return;
    }
    // Sent when the batch is committed.
    heldOutbox_.insert(heldOutbox_.end(), std::make_move_iterator(outbox.begin()),
                       std::make_move_iterator(outbox.end()));
    heldClosing_.insert(heldClosing_.end(), closing.begin(), closing.end());
}

void RequestCommit::withoutStore(const std::function<void()>& fn)
{
    outbox_.clear();
    closing_.clear();
    fn();
    auto outbox = std::move(outbox_);
    auto closing = std::move(closing_);
    outbox_.clear();
    closing_.clear();
    // Behind the earlier answers of the same batch.
    sendOrHold(outbox, closing, batching_);
}

void RequestCommit::asked(SessionId session)
{
    // After the request: a batch it ended before it ran is not its own.
    if (batching_)
        sessions_.push_back(session);
}

void RequestCommit::beginBatch()
{
    if (batching_)
        return;
    batching_ = true;
    beginFailed_ = false;
    sessions_.clear();
}

void RequestCommit::openBatch(store::Writers writers)
{
    if (beginFailed_)
        return;
    began_ = Metrics::Clock::now();
    try {
        db_.beginQueued(writers); // on PostgreSQL with the first request's statements
    } catch (const std::exception& e) {
        qCWarning(lcGame, "cannot begin a batch: %s", e.what());
        beginFailed_ = true; // the requests run one transaction each
        return;
    }
    open_ = true;
    lost_ = false;
    writers_ = writers;
    releasePending_ = false;
}

void RequestCommit::endBatch()
{
    if (!batching_)
        return;
    batching_ = false;
    finishBatch();
    sessions_.clear();
}

void RequestCommit::finishBatch()
{
    auto outbox = std::move(heldOutbox_);
    auto closing = std::move(heldClosing_);
    heldOutbox_.clear();
    heldClosing_.clear();
    if (!open_) {
        deliver(outbox, closing);
        return;
    }
    open_ = false;
    try {
        if (lost_)
            throw store::DbError("a write of the batch failed");
        db_.runEach({"COMMIT"}); // with the last request's writes
        metrics_.transaction(Metrics::secondsSince(began_));
    } catch (const std::exception& e) {
        // Nothing of the batch is kept: no answer goes out, and the sessions that asked are
        // closed, since what they hold in memory may no longer match the database.
        qCWarning(lcGame, "a batch of requests failed to commit: %s", e.what());
        // What the last request left queued goes first, and may fail: the ROLLBACK then
        // still ends the transaction, or the next batch would begin inside a failed one.
        try {
            db_.flush();
        } catch (const std::exception&) {
        }
        try {
            db_.exec("ROLLBACK");
        } catch (const std::exception&) {
        }
        std::sort(sessions_.begin(), sessions_.end());
        sessions_.erase(std::unique(sessions_.begin(), sessions_.end()), sessions_.end());
        for (SessionId s : sessions_)
            storageLost_(s);
        return;
    }
    deliver(outbox, closing);
}

} // namespace game
