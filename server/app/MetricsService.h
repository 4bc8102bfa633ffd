#pragma once
// Starts the monitoring endpoint on the configured address for the running server: GET /health
// and GET /metrics. It shares the game's event loop, so its pages are kept cheap. An endpoint
// that cannot listen is reported and leaves the game running.

#include "app/GetServer.h"

#include <memory>

namespace game {
class Game;
}
namespace store {
class Db;
}

namespace app {

struct Options;
class HashPool;

// Null when the options say "off" or the address cannot be listened on.
std::unique_ptr<GetServer> startMetrics(const Options& options, store::Db& db, const game::Game& game,
                                        HashPool& hashing);

} // namespace app
