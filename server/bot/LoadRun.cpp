#include "bot/LoadRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>

namespace bot {

LoadRun::LoadRun(std::vector<PlayerConfig> configs)
{
    for (PlayerConfig& c : configs)
        players_.push_back(std::make_unique<Player>(std::move(c)));
}

LoadRun::~LoadRun() = default;

void LoadRun::start()
{
    for (auto& p : players_)
        p->start();
}

LoadResult LoadRun::run(int timeoutMs, const std::function<void(qint64)>& during)
{
    QElapsedTimer timer;
    timer.start();
    qint64 lastCall = 0;
    auto allDone = [&] {
        return std::all_of(players_.begin(), players_.end(), [](const auto& p) { return p->done(); });
    };
    while (!allDone() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (during && timer.elapsed() - lastCall >= 100) {
            lastCall = timer.elapsed();
            during(lastCall);
        }
    }
    LoadResult r;
    r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::vector<uint32_t> latencies;
    for (const auto& p : players_) {
        const PlayerStats& s = p->stats();
        ++r.players;
        r.finished += p->done() ? 1 : 0;
        r.rounds += s.rounds;
        r.requests += s.requests;
        r.reconnects += s.reconnects;
        r.resumes += s.resumes;
        r.gambles += s.gambles;
        latencies.insert(latencies.end(), s.latencyUs.begin(), s.latencyUs.end());
        r.problems.insert(r.problems.end(), s.problems.begin(), s.problems.end());
    }
    r.answers = static_cast<int>(latencies.size());
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        auto at = [&](double q) {
            return latencies[std::min(latencies.size() - 1, static_cast<size_t>(q * latencies.size()))] /
                   1000.0;
        };
        r.p50Ms = at(0.50);
        r.p99Ms = at(0.99);
        r.maxMs = latencies.back() / 1000.0;
    }
    return r;
}

} // namespace bot
