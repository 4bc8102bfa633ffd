/*
 * Runs password hashing, which is slow by design, away from the event loop. check and hash put a
 * job in one queue shared under mutex_, a worker takes it from the front and computes without the
 * lock, and the outcome is posted to this object's thread. That thread must run an event loop, or
 * no callback is ever called.
 */
#include "app/HashPool.h"

#include "store/Accounts.h"

#include <sodium.h>

namespace app {

HashPool::HashPool(int threads, QObject* parent) : QObject(parent)
{
    // At least one thread, since with zero or a negative number no job would ever be taken.
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back([this] { work(); });
}

HashPool::~HashPool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Overwritten before clear, which would free the memory with the passwords still in it.
        // The callbacks of these jobs are never called.
        for (Job& job : jobs_)
            sodium_memzero(job.password.data(), job.password.size());
        jobs_.clear();
    }
    wake_.notify_all();
    // The workers use the members, so they must have ended before those are destroyed.
    for (std::thread& t : threads_)
        t.join();
}

void HashPool::check(std::string hash, std::string password, std::function<void(bool)> done)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(hash), std::move(password), std::move(done), {}, {}});
    }
    wake_.notify_one();
}

void HashPool::hash(std::string password, store::PwhashLimits limits, std::function<void(std::string)> done)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({{}, std::move(password), {}, std::move(done), limits});
    }
    wake_.notify_one();
}

void HashPool::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping comes before any job still queued, so the destructor waits only for those
            // already begun.
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Delivered on the pool's own thread (the event loop's); dropped if the pool is gone.
        if (job.hashed) {
            // Computed after the lock's scope has ended, so other workers and the event loop can
            // use the queue meanwhile.
            std::string hash = store::hashPassword(job.password, job.limits);
            sodium_memzero(job.password.data(), job.password.size());
            QMetaObject::invokeMethod(
                this, [done = std::move(job.hashed), hash = std::move(hash)] { done(hash); },
                Qt::QueuedConnection);
            continue;
        }
        const bool ok = store::verifyPassword(job.hash, job.password);
        sodium_memzero(job.password.data(), job.password.size());
        QMetaObject::invokeMethod(
            this, [done = std::move(job.checked), ok] { done(ok); }, Qt::QueuedConnection);
    }
}

std::size_t HashPool::waiting()
{
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

} // namespace app
