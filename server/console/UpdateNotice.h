#pragma once
// The update notice as the console sets it: kept in the database so that it outlives a restart
// (it then wins over the configuration file), and applied to the running game.

#include "game/Game.h"

#include <cstdint>
#include <optional>
#include <string>

namespace store {
class Db;
}

namespace console {

struct UpdateNotice
{
    int minVersion = 36;
    std::string url; // the signed package; empty: older clients are refused
    int64_t size = 0;
    std::string page;
};

// Empty when the texts break the rules: addresses http(s)://... without blanks or ";", size and
// version in range.
std::optional<UpdateNotice> parseUpdateNotice(const std::string& minVersion, const std::string& url,
                                              const std::string& size, const std::string& page);
std::optional<UpdateNotice> savedUpdateNotice(store::Db& db);
void saveUpdateNotice(store::Db& db, const UpdateNotice& notice);
// Applies a saved notice to the game; nothing when none was saved.
void applySavedUpdateNotice(store::Db& db, game::Game& game);

} // namespace console
