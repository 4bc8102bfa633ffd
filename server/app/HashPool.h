#pragma once
// Password checks on a few worker threads: the event loop hands a check over and goes on
// serving; the outcome comes back to it as a queued call.

#include "game/PasswordCheck.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace app {

class HashPool : public QObject, public game::PasswordCheck
{
  public:
    explicit HashPool(int threads, QObject* parent = nullptr);
    ~HashPool() override; // waits for the checks under way; outcomes not yet delivered are dropped

    void check(std::string hash, std::string password, std::function<void(bool)> done) override;
    void hash(std::string password, store::PwhashLimits limits,
              std::function<void(std::string)> done) override;
    // Jobs handed over that no thread has started yet.
    std::size_t waiting();

  private:
    struct Job
    {
        std::string hash;
        std::string password;
        std::function<void(bool)> checked;       // a check, or
        std::function<void(std::string)> hashed; // a new hash with these limits
        store::PwhashLimits limits;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace app
