#pragma once
// Figures the game keeps for monitoring: requests and their handling time by kind, the time of
// its database transactions, and rounds, bets and payouts per room. Plain numbers updated on
// the event loop where the requests are handled; the metrics endpoint reads them as they are.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace game {

// Counts of observed durations by upper bound (seconds), each bucket holding only its own
// (the exposition sums them up).
class Histogram
{
  public:
    static constexpr std::array<double, 12> Bounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    void observe(double seconds);
    // Observations up to Bounds[i]; the last entry counts those above every bound.
    const std::array<uint64_t, Bounds.size() + 1>& buckets() const { return buckets_; }
    double sum() const { return sum_; }
    uint64_t count() const { return count_; }

  private:
    std::array<uint64_t, Bounds.size() + 1> buckets_{};
    double sum_ = 0;
    uint64_t count_ = 0;
};

struct RoomTotals
{
    uint64_t rounds = 0; // rounds begun
    uint64_t bets = 0;   // coins bet
    uint64_t wins = 0;   // coins paid out by round results
};

class Metrics
{
  public:
    using Clock = std::chrono::steady_clock;
    static double secondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // A request of a kind (its command word: a fixed set, never a client's text) handled.
    void request(std::string_view kind, double seconds) { requests_[kind].observe(seconds); }
    void transaction(double seconds) { transactions_.observe(seconds); }
    void round(int room) { rooms_[room].rounds += 1; }
    void bet(int room, int64_t coins) { rooms_[room].bets += static_cast<uint64_t>(coins); }
    void win(int room, int64_t coins) { rooms_[room].wins += static_cast<uint64_t>(coins); }

    const std::map<std::string_view, Histogram>& requests() const { return requests_; }
    const Histogram& transactions() const { return transactions_; }
    const std::map<int, RoomTotals>& rooms() const { return rooms_; }

  private:
    std::map<std::string_view, Histogram> requests_;
    Histogram transactions_;
    std::map<int, RoomTotals> rooms_;
};

} // namespace game
