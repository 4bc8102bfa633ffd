#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

SingleInstanceLock::SingleInstanceLock(const QString& lockPath) : lock_(lockPath)
{
    // Never stale by age: a running program may hold the lock for days. A lock whose
    // process no longer runs is stale whatever its age.
    lock_.setStaleLockTime(0);
}

bool SingleInstanceLock::acquire()
{
    if (lock_.isLocked() || lock_.tryLock(0))
        return true;
    // Only a lock held by a running program stops this one; a lock that cannot be made at
    // all (a folder that cannot be written) says nothing about other instances.
    return lock_.error() != QLockFile::LockFailedError;
}

QString SingleInstanceLock::defaultPath()
{
    // The runtime folder is the user's own; without one, the user's configuration folder.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("kelvira.lock"));
}

} // namespace platform
