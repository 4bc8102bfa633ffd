#pragma once
// The other server processes on the same database. A process tells them what only the process
// holding a player's connection can do: deliver a push, close a replaced connection, pass a
// running text on to its own players.

#include <cstdint>
#include <string>

namespace game {

class Peers
{
  public:
    virtual ~Peers() = default;
    // Called inside the request's transaction: the message goes out with its commit and not at
    // all when it rolls back. Every process hears it, the sender too.
    virtual void publish(const std::string& message) = 0;
};

// How one process joins others on a shared database.
struct Cluster
{
    Peers* peers = nullptr;   // null: the only process on its database
    int64_t processId = 0;    // unique among the processes (chosen at random at start)
    int64_t liveSeconds = 20; // a process not seen this long is dead: its players' seats hang
};

} // namespace game
