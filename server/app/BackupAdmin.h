#pragma once
// The operator's commands for the safety of the money: "backup FILE" and "restore FILE" of a
// SQLite database, and "check", the money check on either engine.

#include "app/Options.h"

#include <QString>

#include <optional>

namespace app {

// Runs options.command when it is one of these; nothing when it is not. Runs before the
// database is opened for the other commands: a restore must not open its target first.
std::optional<int> runBackupAdmin(const Options& options);

QString backupUsage();

} // namespace app
