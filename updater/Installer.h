#pragma once
// Puts a verified download in place next to the updater: "update.tmp" first, then renamed to
// the program file "morvada.exe" or, for a large download, the setup program "morvset.exe".

#include <QByteArray>
#include <QString>

namespace installer {

inline constexpr char ScratchName[] = "update.tmp";
inline constexpr char ProgramName[] = "morvada.exe";
inline constexpr char SetupName[] = "morvset.exe";
// Downloads of this many bytes or fewer are the program file; larger ones the setup program.
inline constexpr qint64 LargestProgramFile = 3000000;

// "morvset.exe" or "morvada.exe" for a download of the given size.
QString TargetName(qint64 size);

enum class Outcome
{
    Installed,
    AccessError, // a file is in use, locked or not writable; nothing was installed
};

struct Result
{
    Outcome outcome = Outcome::AccessError;
    QString path; // the installed file when Installed
};

// Writes the data to a fresh scratch file and makes it executable, then replaces the old
// target with it (a missing old file is fine). On AccessError the scratch file is gone.
Result Install(const QString& folder, const QByteArray& data);

} // namespace installer
