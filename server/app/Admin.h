#pragma once
// The administration commands: they work on the database file, also while the server runs.

#include "app/Options.h"

namespace app {

// Runs options.command; returns the program's exit code. Messages go to stdout/stderr.
int runAdmin(const Options& options);

} // namespace app
