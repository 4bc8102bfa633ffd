#pragma once

#include <string>

class ConnectionContext;

namespace Global {

// Enciphers, frames and sends one command text: the one way to send to the server.
// A text beginning with "f", "g", "e" or "x" that equals the last text sent is not sent again.
// With a command sink in the context, the text goes to the sink instead of the connection.
void SendCommand(ConnectionContext& ctx, const std::string& text);

} // namespace Global
