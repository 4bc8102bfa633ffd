#pragma once
// Where outgoing command texts go instead of the connection: a test hands the context a
// recorder, so the rules that send run with no socket.

#include <string>

class CommandSink
{
  public:
    virtual ~CommandSink() = default;

    // One command text that passed SendCommand's repeat guard.
    virtual void sendCommand(const std::string& text) = 0;
};
