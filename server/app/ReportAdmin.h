#pragma once
// The books on the command line: `report takings|days|players|ledger [--from DATE] [--to DATE]
// [--csv]`, the same figures as the console's pages and files.

#include "app/Options.h"

#include <QString>

#include <optional>

namespace store {
class Db;
}

namespace app {

// Runs options.command when it is a report; nothing when it is not.
std::optional<int> runReportAdmin(const Options& options, store::Db& db, int64_t now);

QString reportUsage();

} // namespace app
