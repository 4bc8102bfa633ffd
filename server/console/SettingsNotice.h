#pragma once
// The settings the console and the command line save reach every process of a shared
// (PostgreSQL) database: the transaction that saves them also notifies the other processes, and
// each takes the saved settings again from the database (as it does when it starts and when its
// listening connection comes back, having perhaps missed a notice).

#include <string_view>

namespace game {
class Game;
}
namespace store {
class Db;
}

namespace console {

// Inside the transaction that saved settings: the notice leaves with its commit. Nothing on
// SQLite, whose only process is told through its control socket or changes them itself.
void announceSettings(store::Db& db);
// Whether a message between processes is that notice.
bool isSettingsNotice(std::string_view message);
// Takes every saved setting again (the game settings, the update notice, the service texts) and
// logs each game setting whose value this process changes.
void reloadSavedSettings(store::Db& db, game::Game& game);

} // namespace console
