#pragma once
// How many players are logged in: every process's where several share the database (their
// online markers), this process's own on a file.

#include <cstdint>

namespace store {
class Db;
}

namespace game {

class Game;

int64_t playersOnline(store::Db& db, const Game& game);

} // namespace game
