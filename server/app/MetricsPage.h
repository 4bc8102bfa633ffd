#pragma once
// What /metrics shows: the game's own figures, the password checks waiting, and the figures
// read from the database at the moment of the scrape.

#include <cstddef>
#include <functional>
#include <string>

namespace game {
class Game;
}
namespace store {
class Db;
}

namespace app {

// hashesWaiting: password checks handed to the worker threads and not yet started.
std::string metricsPage(store::Db& db, const game::Game& game,
                        const std::function<std::size_t()>& hashesWaiting);

} // namespace app
