#pragma once
// Who of the processes on one machine holds a control socket: whoever holds the lock file beside
// it. The lock is the kernel's (flock), so it goes with its process however that ends, SIGKILL
// included; the holder writes its pid into the file so that the others can name it.

#include <QString>

#include <sys/types.h>

namespace app {

class ControlLock
{
  public:
    // lockPath: the lock file (created with owner-only access when missing).
    explicit ControlLock(QString lockPath);
    ~ControlLock();
    ControlLock(const ControlLock&) = delete;
    ControlLock& operator=(const ControlLock&) = delete;

    // Takes the lock when no live process holds it; true while this process holds it.
    bool tryTake();
    bool held() const { return held_; }
    // The pid the holder wrote, 0 when none can be read.
    pid_t holder() const;
    // Why the lock file cannot be used at all (empty when it can).
    const QString& error() const { return error_; }

  private:
    QString path_;
    int fd_ = -1;
    bool held_ = false;
    QString error_;
};

} // namespace app
