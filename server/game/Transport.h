#pragma once
// Where the game's answers go: the network layer, or a test's recorder.

#include <cstdint>
#include <string>

namespace game {

using SessionId = uint64_t;

class Transport
{
  public:
    virtual ~Transport() = default;
    // Sends one text (at most one frame's payload) to a session.
    virtual void deliver(SessionId session, const std::string& text) = 0;
    // Closes a session after what was delivered to it has gone out.
    virtual void close(SessionId session) = 0;
};

} // namespace game
