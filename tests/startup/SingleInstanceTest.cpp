/*
 * Checks the lock file that keeps a second copy of the program from starting. While one lock holds
 * the path, acquire() on another fails; it succeeds once the holder is destroyed, when the file
 * names a process that has ended, or when the file cannot be created.
 */
#include "platform/SingleInstanceLock.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelvira.lock"));
    auto first = std::make_unique<platform::SingleInstanceLock>(path);
    ASSERT_TRUE(first->acquire());
    platform::SingleInstanceLock second(path);
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, LockLeftByACrashedProgramIsTakenOver)
{
    // The pid of a process that has ended.
    QProcess shell;
    // The shell prints its own pid and has ended before the pid is used.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(shell.waitForFinished(5000));
    const QByteArray pid = shell.readAllStandardOutput().trimmed();
    ASSERT_FALSE(pid.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelvira.lock"));
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Written as a lock file of this host, because a pid can be checked just on the machine it
        // belongs to.
        stale.write(pid + "\nkelvira\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    platform::SingleInstanceLock lock(path);
    EXPECT_TRUE(lock.acquire());
}

TEST(SingleInstance, AnUnwritableFolderDoesNotStopTheProgram)
{
    // Folders cannot be created under /proc, so no lock file can be made.
    platform::SingleInstanceLock lock(QStringLiteral("/proc/kelvira-no-such-folder/kelvira.lock"));
    EXPECT_TRUE(lock.acquire());
}
