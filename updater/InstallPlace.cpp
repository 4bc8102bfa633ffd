/*
 * Picks the folder a new program is written to and links the installed program's side files into
 * it. Choose prefers the program folder and falls back to the user folder. LinkCompanions has work
 * to do only when the two differ.
 */
#include "InstallPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace installplace {

namespace {

bool takesWrites(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString updaterName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("kelvupd.exe");
#else
    return QStringLiteral("kelvupd");
#endif
}

} // namespace

QString UserProgramFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kelvira"));
}

QString Choose(const QString& programFolder, const QString& userFolder)
{
    if (takesWrites(programFolder))
        return programFolder;
    // mkpath has to come before takesWrites, which accepts only a folder that already exists.
    if (userFolder.isEmpty() || !QDir().mkpath(userFolder) || !takesWrites(userFolder))
        return {};
    return QFileInfo(userFolder).absoluteFilePath();
}

QStringList CompanionFiles(const QString& programFolder)
{
    const QDir dir(programFolder);
    QStringList names{updaterName(), QStringLiteral("art@2x.rcc")};
    names += dir.entryList({QStringLiteral("libfile*.mp3")}, QDir::Files, QDir::Name);
    QStringList present;
    // Names that are not present as files are left out, so a missing optional file does not make
    // LinkCompanions fail.
    for (const QString& name : names)
        if (QFileInfo(dir.filePath(name)).isFile())
            present << name;
    return present;
}

bool LinkCompanions(const QString& programFolder, const QString& userFolder)
{
    const QDir from(programFolder), to(userFolder);
    // In the program's own folder the companions are already in place.
    if (from.absolutePath() == to.absolutePath())
        return true;
    bool ok = true;
    for (const QString& name : CompanionFiles(programFolder)) {
        const QString link = to.filePath(name);
        const QFileInfo existing(link);
        // exists follows a link and is false when its target is gone, so isSymLink is needed as
        // well to notice a dangling link that still occupies the name.
        if (existing.exists() || existing.isSymLink()) {
            // A link left by an earlier update whose target has gone is made again.
            if (!existing.isSymLink() || existing.exists())
                continue;
            if (!QFile::remove(link)) {
                ok = false;
                continue;
            }
        }
        // link stands before ok so that it still runs after an earlier failure, and one bad name
        // does not keep the others from being linked.
        ok = QFile::link(from.absoluteFilePath(name), link) && ok;
    }
    return ok;
}

} // namespace installplace
