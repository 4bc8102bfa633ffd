#pragma once
// The commands `settings` (the game settings an admin may change, with their values from the
// configuration file and the saved changes) and `setting KEY VALUE`, which keeps a change as
// the console does and has the running server take it.

#include "app/Options.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace store {
class Db;
}

namespace app {

// Runs options.command when it is one of these; nothing when it is not.
std::optional<int> runSettingsAdmin(const Options& options, store::Db& db, int64_t now);

QString settingsUsage();

} // namespace app
