/*
 * Keeps one descriptor on the lock file for the object's whole life and takes a non-blocking flock
 * on it. The constructor only opens the file, tryTake may be repeated until it succeeds, and
 * holder reads the file without needing the lock.
 */
#include "app/ControlLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

ControlLock::ControlLock(QString lockPath) : path_(std::move(lockPath))
{
    // Close-on-exec, because a program that inherited the descriptor would keep the lock alive
    // after this process ended.
    fd_ = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        error_ = QString::fromLocal8Bit(std::strerror(errno));
}

ControlLock::~ControlLock()
{
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
}

bool ControlLock::tryTake()
{
    if (held_ || fd_ < 0)
        return held_;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return false;
    held_ = true;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        // Only the name shown to the others is missing; the lock holds.
    }
    return true;
}

pid_t ControlLock::holder() const
{
    if (fd_ < 0)
        return 0;
    // The last byte stays zero, so strtol finds an end.
    char text[32] = {};
    const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

} // namespace app
