#pragma once
// The game settings an admin may change while the server runs: the return to player, the
// limits, the idle and hang times and the deposit account. Changes are kept in the database
// like the console's other settings (they then win over the configuration file) and applied to
// the running game.

#include "game/Game.h"
#include "game/Settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace store {
class Db;
}

namespace console {

struct EditableSetting
{
    const char* key;   // as in the configuration file
    const char* label; // as the console shows it
    // Exactly one of these is set.
    int game::Settings::*whole = nullptr;
    int64_t game::Settings::*minutes = nullptr; // kept in seconds, given in minutes
    std::string game::Settings::*text = nullptr;
    int64_t min = 0;
    int64_t max = 0; // for a text: its length (a text may be empty)
};

const std::vector<EditableSetting>& editableSettings();
const EditableSetting* findEditableSetting(const std::string& key);

// The value as it is given and saved (minutes for times).
std::string settingValue(const game::Settings& settings, const EditableSetting& setting);
// Sets a value given as text; false, and settings unchanged, when it is out of range or not a
// number, or a text too long or with a ";" or a control character.
bool setSettingValue(game::Settings& settings, const EditableSetting& setting, const std::string& value);

// Saves a value that setSettingValue took.
void saveSettingValue(store::Db& db, const EditableSetting& setting, const std::string& value);
// Applies the saved values (one that no longer reads is left out).
void applySavedSettings(store::Db& db, game::Settings& settings);
void applySavedSettings(store::Db& db, game::Game& game);

} // namespace console
