#pragma once
// Works out the completions of a round's shown cards on a thread of its own while the player
// is still betting. They depend on the shown cards and the full-house rank alone, both fixed at
// the deal: done ahead, the result finds their counts ready and only weighs and draws, and the
// event loop is free for the other players' answers. Once rounds are dealt, a second thread,
// at the system's idle priority, goes through every set of four shown cards (a few seconds of
// work, once), so that a deal finds whether its shown cards can lose, and every result its
// counts, already known (game::canLose and game::Completions keep them).

#include "game/Unseen.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace game {

class UnseenAhead
{
  public:
    // At most `keep` sets are held (a few hundred bytes each); past that the oldest not under
    // way is dropped and its result works them out itself.
    explicit UnseenAhead(size_t keep = 1024);
    ~UnseenAhead(); // waits for the set under way; the rest is dropped

    UnseenAhead(const UnseenAhead&) = delete;
    UnseenAhead& operator=(const UnseenAhead&) = delete;

    // Queues the completions of cards' shown positions (0, 2, 4 and 5) for the rank.
    void prepare(const std::array<uint8_t, 7>& cards, int fullHouseRank);
    // The completions prepared for these shown cards and rank, waiting while they are under
    // way and working them out here when the thread has not begun them; null when they were
    // never prepared (or dropped). Each prepare is good for one take.
    std::shared_ptr<const Completions> take(const std::array<uint8_t, 7>& cards, int fullHouseRank);

    // Sets held, queued or done (for tests).
    size_t held() const;

  private:
    struct Entry
    {
        int wanted = 0; // prepares not yet taken
        bool running = false;
        uint64_t order = 0; // when it was first prepared
        std::shared_ptr<const Completions> done;
    };
    static uint64_t keyOf(const std::array<uint8_t, 7>& cards, int fullHouseRank);
    static std::shared_ptr<const Completions> work(uint64_t key);
    void run();
    void learn(); // the learning thread
    // Works out a queued set with the mutex released meanwhile (lock holds mutex_ on entry and
    // on return), and wakes its takers.
    void workOut(std::unique_lock<std::mutex>& lock, uint64_t key);
    void dropOldest(); // mutex_ held
    // Looks at the next `sets` sets of four shown cards; false once all have been seen.
    bool learnShownSets(int sets);

    const size_t keep_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the thread: something queued, or stop
    std::condition_variable ready_; // takers: a set is done
    std::unordered_map<uint64_t, Entry> entries_;
    std::deque<uint64_t> queue_;                     // keys to work out, oldest first
    std::deque<std::pair<uint64_t, uint64_t>> aged_; // (order, key), oldest first
    uint64_t next_ = 0;
    bool stop_ = false;
    std::condition_variable learnWake_;          // the learning thread: a round was dealt, or stop
    bool dealt_ = false;                         // a round was dealt: learning the shown sets is worth it
    std::array<uint8_t, 4> nextSet_{1, 2, 3, 4}; // the learning thread's own

    std::thread thread_;
    std::thread learner_;
};

} // namespace game
