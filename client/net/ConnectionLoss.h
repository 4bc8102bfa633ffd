#pragma once
// A connection that is gone, found by a send or by the table's watchdog.

class ConnectionContext;

namespace Global {

// The first time (the connection is not already closing): the table window takes input again,
// the heartbeat stops, the loss is reported and the program ends. Later calls do nothing.
void reportConnectionLost(ConnectionContext& ctx);

} // namespace Global
