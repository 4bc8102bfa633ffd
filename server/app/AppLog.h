#pragma once
// The logging categories of the program: kelvira.server.net for the players' sockets, the control
// socket, the other processes' notices and the metrics and verification pages; kelvira.server for
// the program itself (start and stop).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcServerNet)
Q_DECLARE_LOGGING_CATEGORY(lcServer)
