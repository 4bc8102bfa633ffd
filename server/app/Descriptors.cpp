#include "app/Descriptors.h"
#include "app/AppLog.h"
#include "app/NetServer.h"

#include <QtGlobal>

#include <algorithm>
#include <sys/resource.h>

namespace app {

namespace {

// The server's own descriptors (the database, its journal, the event loop, the listening
// sockets) and the reserve that accepting keeps free.
constexpr rlim_t Reserve = 32 + ReservedDescriptors;

} // namespace

void fitDescriptorLimit(int connections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = static_cast<rlim_t>(connections) + Reserve;
    // Up to the hard limit whatever the caps ask: the console, the database and the pages take
    // descriptors beside the players', and a soft limit below the hard one protects nothing here.
    // An unlimited hard limit still has the kernel's cap per process, which is not known here:
    // then only what the caps need is asked for.
    const rlim_t target = limit.rlim_max == RLIM_INFINITY ? std::max(wanted, limit.rlim_cur) : limit.rlim_max;
    if (limit.rlim_cur < target) {
        limit.rlim_cur = target;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < wanted)
        qCWarning(lcServerNet,
                  "only %llu descriptors for %d connections: accepting pauses while they run out",
                  static_cast<unsigned long long>(limit.rlim_cur), connections);
}

} // namespace app
