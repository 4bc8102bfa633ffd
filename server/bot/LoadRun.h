#pragma once
// Many players at once on one event loop, with the figures of the run.

#include "bot/Player.h"

#include <functional>
#include <memory>
#include <vector>

namespace bot {

struct LoadResult
{
    int players = 0;
    int finished = 0;
    int rounds = 0;
    int requests = 0;
    int answers = 0;
    int reconnects = 0;
    int resumes = 0;
    int gambles = 0;
    double seconds = 0;
    // Answer times of the requests after login; logins wait for their password check and
    // have their own figure.
    double p50Ms = 0;
    double p99Ms = 0;
    double loginP99Ms = 0;
    double maxMs = 0;
    std::vector<std::string> problems;

    double requestsPerSecond() const { return seconds > 0 ? answers / seconds : 0; }
};

class LoadRun
{
  public:
    // One player per config. With threads 0 the players share the calling thread's event loop;
    // otherwise they are spread over that many threads, each with its own loop (a loop polls
    // every socket it holds on each turn, so smaller loops cost less in all).
    explicit LoadRun(std::vector<PlayerConfig> configs, int threads = 0);
    ~LoadRun();
    void start();
    // Waits until every player has finished or timeoutMs passed; also calls during(elapsedMs)
    // every 100 ms (a test may kill and restart the server from there).
    LoadResult run(int timeoutMs, const std::function<void(qint64)>& during = {});
    // The players of a run without threads (empty otherwise).
    const std::vector<std::unique_ptr<Player>>& players() const { return players_; }

  private:
    struct Group;

    std::vector<PlayerConfig> configs_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::unique_ptr<Group>> groups_;
};

} // namespace bot
