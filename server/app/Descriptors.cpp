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
    if (limit.rlim_cur < wanted && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < wanted)
        qCWarning(lcServerNet,
                  "only %llu descriptors for %d connections: accepting pauses while they run out",
                  static_cast<unsigned long long>(limit.rlim_cur), connections);
}

} // namespace app
