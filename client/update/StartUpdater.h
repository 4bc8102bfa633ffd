#pragma once
// Starts the updater program from a folder, detached, without a shell and without a window
// where the system has that notion.

#include <QString>

namespace update {

// "kelvupd", with ".exe" on Windows.
QString updaterProgramName();

// Starts folder/kelvupd with the one argument, working folder = folder. False when the
// program is missing or the system refuses to start it.
bool startUpdaterHidden(const QString& folder, const QString& argument);

} // namespace update
