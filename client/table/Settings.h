#pragma once
// The settings file "setting.dat": four digit characters (chat display, card pictures,
// card-opening speed, music), no line end.

#include <QString>

class TableContext;

namespace Global {

// Where setting.dat lives: the program's folder, or the user's configuration folder when
// the program's folder is not writable.
QString settingsPath();

// Reads the file into the options (defaults when it is missing or not exactly 4 bytes).
void LoadSettings(TableContext& ctx, const QString& path);
void LoadSettings(TableContext& ctx);

// Card style from the file, applied at once while at a table or resuming.
void SetStandardCards(TableContext& ctx);
void SetSportCards(TableContext& ctx);

} // namespace Global
