#pragma once
// The login announcement and the chat operator's name as the console sets them: kept in the
// database (they then win over the configuration file), applied to the running game and to
// the administration commands' settings.

#include "game/Game.h"
#include "game/Settings.h"

#include <optional>
#include <string>

namespace store {
class Db;
}

namespace console {

struct ServiceTexts
{
    std::string announcement; // 1 to 200 characters
    std::string chatOperator; // 1 to 20 characters, no ">"
};

std::optional<ServiceTexts> parseServiceTexts(const std::string& announcement,
                                              const std::string& chatOperator);
std::optional<ServiceTexts> savedServiceTexts(store::Db& db);
void saveServiceTexts(store::Db& db, const ServiceTexts& texts);
// Applies saved texts; nothing when none were saved.
void applySavedServiceTexts(store::Db& db, game::Settings& settings);
void applySavedServiceTexts(store::Db& db, game::Game& game);

} // namespace console
