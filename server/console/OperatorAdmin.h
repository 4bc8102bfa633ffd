#pragma once
// The command `operator add NAME [--role operator|admin]`: the password is read from the first
// line of standard input.

#include "app/Options.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace store {
class Db;
}

namespace console {

// Runs options.command when it is an operator command; nothing when it is not.
std::optional<int> runOperatorAdmin(const app::Options& options, store::Db& db, int64_t now);

QString operatorUsage();

} // namespace console
