#pragma once
// One running updater per user: a lock file that a crashed instance does not leave held
// (a lock whose owner process is gone counts as stale and is taken over).

#include <QLockFile>
#include <QString>

class SingleInstance
{
  public:
    explicit SingleInstance(const QString& lockPath);

    // True when this is the only instance; the lock is held until destruction.
    bool acquire();

    // The per-user lock file of the updater.
    static QString defaultLockPath();

  private:
    QLockFile lock_;
};
