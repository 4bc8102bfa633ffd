#include "Installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace installer {

namespace {

// Removes a file; only a file that exists and stays is an error.
bool removeIfPresent(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(data) == data.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

bool makeExecutable(const QString& path)
{
    const QFile::Permissions executable =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther | QFile::ReadOwner |
        QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    return QFile::setPermissions(path, executable);
}

// Renames from over to, replacing to in one step.
bool replaceWith(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdWString()),
                            std::filesystem::path(to.toStdWString()), error);
    return !error;
}

} // namespace

QString TargetName(qint64 size)
{
    return QString::fromLatin1(size > LargestProgramFile ? SetupName : ProgramName);
}

Result Install(const QString& folder, const QByteArray& data)
{
    const QDir dir(folder);
    const QString target = dir.filePath(TargetName(data.size()));
    const QString scratch = dir.filePath(QString::fromLatin1(ScratchName));

    if (!removeIfPresent(scratch))
        return {};
    // The old file is replaced only by a new one complete on disk, in one step (a rename over
    // it), so no failure leaves the folder without a program; a scratch file that is not
    // complete is never renamed into place. A folder in the target's place is not replaced.
    if (!writeAll(scratch, data) || !makeExecutable(scratch) || QFileInfo(target).isDir() ||
        !replaceWith(scratch, target)) {
        QFile::remove(scratch);
        return {};
    }
    return {Outcome::Installed, target};
}

} // namespace installer
