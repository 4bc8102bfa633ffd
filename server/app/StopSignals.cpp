/*
 * Turns a signal into one byte on a socket pair, which a notifier on the event loop reads before
 * emitting stopRequested; signalFd is shared by the whole process, so one instance at a time.
 */
#include "app/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

// The write end of the pipe: the one thing a signal handler may touch.
int signalFd[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalFd[0], &byte, 1);
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent)
{
    // Without the pair no handler is installed, and both signals keep their previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalFd) != 0)
        return;
    notifier_ = new QSocketNotifier(signalFd[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalFd[1], &byte, 1);
        emit stopRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

StopSignals::~StopSignals()
{
    // From here on a signal ends the process at once, by its default action.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}

} // namespace app
