#pragma once
// Starts the monitoring endpoint on the configured address for the running server. An
// endpoint that cannot listen is reported and leaves the game running.

#include "app/MetricsServer.h"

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
std::unique_ptr<MetricsServer> startMetrics(const Options& options, store::Db& db, const game::Game& game,
                                            HashPool& hashing);

} // namespace app
