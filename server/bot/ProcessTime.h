#pragma once
// How much CPU another process (a server under load) has used, for the load figures.

#include <QtGlobal>

namespace bot {

// User and system time the process has used so far, in seconds, from /proc (0 where unknown).
double cpuSeconds(qint64 pid);

} // namespace bot
