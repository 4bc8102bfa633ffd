#pragma once
// The operator's commands for the player services: withdrawals, deposit confirmations, bonus
// credit, password reset requests and chat. They work on the database and, where a connected
// player must hear of it, ask the running server through its control socket.

#include "app/Options.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace store {
class Db;
}

namespace app {

// Runs options.command when it is one of these; nothing when it is not.
std::optional<int> runServiceAdmin(const Options& options, store::Db& db, int64_t now);

QString serviceUsage();

} // namespace app
