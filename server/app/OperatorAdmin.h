#pragma once
// The commands on operator accounts: `operator add NAME [--role operator|admin]`, `operator
// password NAME` (the password is read from the first line of standard input), `operator role
// NAME ROLE` and `operator remove NAME` (never of the last admin).

#include "app/Options.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace store {
class Db;
}

namespace app {

// Runs options.command when it is an operator command; nothing when it is not.
std::optional<int> runOperatorAdmin(const Options& options, store::Db& db, int64_t now);

QString operatorUsage();

} // namespace app
