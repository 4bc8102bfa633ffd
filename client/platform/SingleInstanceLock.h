#pragma once
// One running program per user: a lock file held while the program runs. A lock left behind
// by a program that crashed (its process is gone) is taken over.

#include <QLockFile>
#include <QString>

namespace platform {

class SingleInstanceLock
{
  public:
    explicit SingleInstanceLock(const QString& lockPath);

    // False when another running instance holds the lock. When true the lock is held until
    // destruction (or could not be made at all, which does not stop the program).
    bool acquire();

    // The per-user lock of the game client.
    static QString defaultPath();

  private:
    QLockFile lock_;
};

} // namespace platform
