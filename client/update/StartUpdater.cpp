/*
 * Launches the updater as a separate, detached process and reports only whether it could be
 * started, not how it ended.
 */
#include "update/StartUpdater.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace update {

QString updaterProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("kelvupd.exe");
#else
    return QStringLiteral("kelvupd");
#endif
}

bool startUpdaterHidden(const QString& folder, const QString& argument)
{
    const QString program = QDir(folder).absoluteFilePath(updaterProgramName());
    // A missing program or a folder of that name ends here, before a start is attempted.
    if (!QFileInfo(program).isFile())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(QStringList{argument});
    process.setWorkingDirectory(folder);
#ifdef Q_OS_WIN
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        // Windows ignores wShowWindow unless this flag is set.
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
    });
#endif
    return process.startDetached();
}

} // namespace update
