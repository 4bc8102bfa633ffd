#pragma once
// The administration command "audit": the operators' changes, from the console and the command
// line, as the audit recorded them.

#include "app/Options.h"

#include <QString>

#include <optional>

namespace store {
class Db;
}

namespace app {

// Rows listed when --limit is not given.
constexpr int DefaultAuditLimit = 50;

// Runs options.command when it is "audit"; nothing when it is not.
std::optional<int> runAuditAdmin(const Options& options, store::Db& db);

QString auditUsage();

} // namespace app
