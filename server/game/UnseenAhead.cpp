#include "game/UnseenAhead.h"

#include "proto/Cards.h"

#include <pthread.h>
#include <sched.h>

namespace game {

UnseenAhead::UnseenAhead(size_t keep)
    : keep_(keep < 1 ? 1 : keep), thread_([this] { run(); }), learner_([this] { learn(); })
{}

UnseenAhead::~UnseenAhead()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    learnWake_.notify_all();
    thread_.join();
    learner_.join();
}

// One byte per shown card, then the rank: cards 1, 2, 3, 4 with rank 13 give 0x0D04030201. work
// unpacks the same layout, so both must change together.
uint64_t UnseenAhead::keyOf(const std::array<uint8_t, 7>& cards, int fullHouseRank)
{
    return uint64_t{cards[0]} | uint64_t{cards[2]} << 8 | uint64_t{cards[4]} << 16 |
           uint64_t{cards[5]} << 24 | static_cast<uint64_t>(static_cast<uint8_t>(fullHouseRank)) << 32;
}

std::shared_ptr<const Completions> UnseenAhead::work(uint64_t key)
{
    const auto byte = [key](int at) { return static_cast<uint8_t>(key >> (8 * at)); };
    const std::array<uint8_t, 7> cards{byte(0), 0, byte(1), 0, byte(2), byte(3), 0};
    return std::make_shared<const Completions>(cards, static_cast<int>(byte(4)));
}

// Needs the lock held and the entry present, neither running nor done. The entry is looked up
// again afterwards because the map may have changed while unlocked.
void UnseenAhead::workOut(std::unique_lock<std::mutex>& lock, uint64_t key)
{
    entries_.find(key)->second.running = true;
    lock.unlock();
    std::shared_ptr<const Completions> done = work(key);
    lock.lock();
    const auto it = entries_.find(key); // a set under way is never dropped
    it->second.done = std::move(done);
    it->second.running = false;
    ready_.notify_all();
}

void UnseenAhead::prepare(const std::array<uint8_t, 7>& cards, int fullHouseRank)
{
    const uint64_t key = keyOf(cards, fullHouseRank);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto [it, fresh] = entries_.try_emplace(key);
        ++it->second.wanted;
        if (!fresh)
            return;
        it->second.order = next_++;
        if (!dealt_) {
            dealt_ = true;
            learnWake_.notify_one();
        }
        aged_.emplace_back(it->second.order, key);
        queue_.push_back(key);
        while (entries_.size() > keep_)
            dropOldest();
        // Taken sets leave their place in aged_ behind; it is swept when they pile up.
        if (aged_.size() > 4 * keep_)
            std::erase_if(aged_, [this](const std::pair<uint64_t, uint64_t>& a) {
                const auto e = entries_.find(a.second);
                return e == entries_.end() || e->second.order != a.first;
            });
    }
    wake_.notify_one();
}

void UnseenAhead::dropOldest()
{
    for (size_t i = 0; i < aged_.size();) {
        const auto [order, key] = aged_[i];
        const auto it = entries_.find(key);
        if (it == entries_.end() || it->second.order != order) {
            aged_.erase(aged_.begin() + static_cast<std::ptrdiff_t>(i)); // taken already
            continue;
        }
        if (it->second.running) {
            ++i; // its taker waits for it
            continue;
        }
        entries_.erase(it);
        aged_.erase(aged_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

std::shared_ptr<const Completions> UnseenAhead::take(const std::array<uint8_t, 7>& cards, int fullHouseRank)
{
    const uint64_t key = keyOf(cards, fullHouseRank);
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    // The key stays in queue_; run skips it later, finding it running, done or gone.
    if (!it->second.done && !it->second.running)
        workOut(lock, key); // still queued: worked out here rather than behind the sets ahead of it
    // Dropped meanwhile (only prepare drops, and only a set not under way): worked out by the
    // caller.
    ready_.wait(lock, [&] {
        const auto e = entries_.find(key);
        return e == entries_.end() || e->second.done != nullptr;
    });
    it = entries_.find(key);
    if (it == entries_.end())
        return nullptr;
    std::shared_ptr<const Completions> result = it->second.done;
    // A set prepared twice is handed out twice, and the second take removes it.
    if (--it->second.wanted <= 0)
        entries_.erase(it);
    return result;
}

bool UnseenAhead::learnShownSets(int sets)
{
    std::array<uint8_t, 4>& c = nextSet_;
    for (; sets > 0; --sets) {
        if (c[0] > card::DeckSize - 3)
            return false;
        canLose({c[0], 0, c[1], 0, c[2], c[3], 0});
        // The kept counts of the set with each of its cards at position 5.
        for (size_t last = 0; last < 4; ++last) {
            std::array<uint8_t, 4> first{};
            for (size_t k = 0, f = 0; k < 4; ++k)
                if (k != last)
                    first[f++] = c[k];
            Completions({first[0], 0, first[1], 0, first[2], c[last], 0}, 1);
        }
        // The next set in increasing order: the last card that can still grow grows, the ones
        // after it follow on.
        int i = 3;
        while (i >= 0 && c[static_cast<size_t>(i)] == card::DeckSize - (3 - i))
            --i;
        if (i < 0) {
            c[0] = card::DeckSize; // done
            return false;
        }
        ++c[static_cast<size_t>(i)];
        for (int k = i + 1; k < 4; ++k)
            c[static_cast<size_t>(k)] = static_cast<uint8_t>(c[static_cast<size_t>(k - 1)] + 1);
    }
    return true;
}

size_t UnseenAhead::held() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void UnseenAhead::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_)
            return;
        const uint64_t key = queue_.front();
        queue_.pop_front();
        const auto it = entries_.find(key);
        if (it == entries_.end() || it->second.running || it->second.done)
            continue; // taken or dropped meanwhile
        workOut(lock, key);
    }
}

void UnseenAhead::learn()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        learnWake_.wait(lock, [this] { return stop_ || dealt_; });
        if (stop_)
            return;
    }
    // Only on a processor nothing else wants: on a small machine the answers and the rounds'
    // own completions come first, and the sets are learnt in the pauses.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
        }
        if (!learnShownSets(16))
            return;
    }
}

} // namespace game
