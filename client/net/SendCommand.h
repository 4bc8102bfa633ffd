#pragma once

#include <string>

class AppContext;

namespace Global {

// Enciphers, frames and sends one command text: the one way to send to the server.
// A text beginning with "f", "g", "e" or "x" that equals the last text sent is not sent again.
void SendCommand(AppContext& ctx, const std::string& text);

} // namespace Global
