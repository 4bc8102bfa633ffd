#pragma once
// Where the updater puts a new program. Next to itself when that folder takes writes (a copy
// the player unpacked); an installed program's folder does not, so the new program goes into
// the player's own data folder instead, and the launcher starts it from there while it is the
// newer one. The installed program is never touched, so a failed update loses nothing.

#include <QString>
#include <QStringList>

namespace installplace {

// The player's folder for an updated program: <data folder>/kelvira.
QString UserProgramFolder();

// The program folder when it takes writes, else the user folder (created when missing);
// empty when neither can be written.
QString Choose(const QString& programFolder, const QString& userFolder);

// The files an updated program expects beside itself that stay with the installed one: the
// updater, the twice-size pictures and the songs.
QStringList CompanionFiles(const QString& programFolder);

// Links each companion of the program folder into the user folder, so the program there
// finds them where it looks. A name the user folder already holds is left as it is (a link
// from an earlier update, or a file of the player's). False when a link cannot be made.
bool LinkCompanions(const QString& programFolder, const QString& userFolder);

} // namespace installplace
