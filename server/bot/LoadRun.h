#pragma once
// Many players at once on one event loop, with the figures of the run.

#include "bot/Player.h"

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
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    std::vector<std::string> problems;

    double requestsPerSecond() const { return seconds > 0 ? answers / seconds : 0; }
};

class LoadRun
{
  public:
    // One player per config.
    explicit LoadRun(std::vector<PlayerConfig> configs);
    ~LoadRun();
    void start();
    // Runs the event loop until every player has finished or timeoutMs passed; also calls
    // during(elapsedMs) every 100 ms (a test may kill and restart the server from there).
    LoadResult run(int timeoutMs, const std::function<void(qint64)>& during = {});
    const std::vector<std::unique_ptr<Player>>& players() const { return players_; }

  private:
    std::vector<std::unique_ptr<Player>> players_;
};

} // namespace bot
