#include "store/Checkpointer.h"

#include "store/Db.h"
#include "store/StoreLog.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <chrono>
#include <memory>

namespace store {

Checkpointer::Checkpointer(Db& db, std::string path, int pages, int idleSeconds)
    : db_(db), path_(std::move(path)), pages_(pages), idleSeconds_(idleSeconds)
{
    sqlite3_wal_autocheckpoint(db_.handle(), 0);
    sqlite3_wal_hook(db_.handle(), &Checkpointer::onCommit, this);
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer()
{
    sqlite3_wal_hook(db_.handle(), nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Closing the last connection checkpoints what is left; until then commits do it again.
    sqlite3_wal_autocheckpoint(db_.handle(), 1000);
}

int Checkpointer::done() const
{
    std::lock_guard lock(mutex_);
    return done_;
}

bool Checkpointer::caughtUp() const
{
    std::lock_guard lock(mutex_);
    return !pending_ && !due_ && !running_;
}

int Checkpointer::onCommit(void* self, sqlite3*, const char*, int pages)
{
    // Runs inside the commit on the event loop: only a flag and a wake-up here.
    auto* me = static_cast<Checkpointer*>(self);
    bool wake = false;
    {
        std::lock_guard lock(me->mutex_);
        me->pending_ = true;
        if (pages >= me->pages_ && !me->due_)
            wake = me->due_ = true;
    }
    if (wake)
        me->wake_.notify_one();
    return SQLITE_OK;
}

bool Checkpointer::checkpoint(int& logged, int& copied)
{
    // A connection of its own for each round, closed after it: between rounds the thread holds
    // no descriptors, which the server may need for connections when they run short.
    std::unique_ptr<Db> own;
    try {
        own = std::make_unique<Db>(path_);
    } catch (const DbError& e) {
        qCWarning(lcStore, "checkpoint postponed: %s", e.what());
        return false;
    }
    // A RESTART checkpoint holds new writers off while it waits for the writer of the moment and
    // for readers on older snapshots (another process's long read): it gives up after this long
    // and is tried again later, instead of holding the event loop for the connection's default.
    sqlite3_busy_timeout(own->handle(), 100);
    // PASSIVE never waits for the writer: it copies what no reader still needs, and the next
    // write transaction starts the log over once all of it is copied.
    int rc = sqlite3_wal_checkpoint_v2(own->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    // Under steady writes a passive checkpoint never ends with the whole log copied (the commits
    // made while it ran are left), so the log would grow for as long as the load lasts. Past
    // four times its size the rest, small after the passive pass, is copied while new writes
    // wait: a short wait every few thousand pages instead of a long one every thousand.
    if (rc == SQLITE_OK && copied < logged && logged >= 4 * pages_)
        rc = sqlite3_wal_checkpoint_v2(own->handle(), nullptr, SQLITE_CHECKPOINT_RESTART, &logged, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        qCWarning(lcStore, "checkpoint failed: %s", sqlite3_errmsg(own->handle()));
        return false;
    }
    return true;
}

void Checkpointer::run()
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, std::chrono::seconds(idleSeconds_), [this] { return stop_ || due_; });
        if (stop_)
            break;
        if (!due_ && !pending_)
            continue;
        due_ = pending_ = false;
        running_ = true;
        lock.unlock();
        int logged = 0;
        int copied = 0;
        const bool ran = checkpoint(logged, copied);
        lock.lock();
        running_ = false;
        ++done_;
        if (!ran)
            pending_ = true; // tried again after the pause below
        // A reader on an old snapshot keeps part of the log: the commits that follow would ask
        // again at once, so a checkpoint that could not copy everything waits a little.
        if (!ran || copied < logged)
            wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_; });
    }
}

} // namespace store
