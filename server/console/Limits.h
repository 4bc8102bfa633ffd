#pragma once
// What the console accepts from a connection before its HTTP server sees anything, and how many
// connections it keeps at once. Each is a setting of the configuration file (console_*).

#include <cstdint>

namespace console {

struct Limits
{
    int lineBytes = 8 * 1024;         // the request line and each header line
    int headBytes = 64 * 1024;        // the request line and all header lines together
    int headers = 100;                // header lines of one request
    int64_t bodyBytes = 64 * 1024;    // a body, refused from its Content-Length before it is read
    int requestSeconds = 10;          // to receive a whole request (or the first one, from the accept)
    int idleSeconds = 30;             // an idle kept-alive connection is closed after this
    int connections = 64;             // connections at once
    int connectionsPerAddress = 16;   // connections from one address at once
    int loginFailuresPerAddress = 20; // failed logins of one address within ten minutes, then refused
    // Not a setting: the descriptors below the process's limit that the game keeps for itself
    // (its database, log and control socket); the program sets it, a connection never takes one.
    int reservedDescriptors = 0;
};

} // namespace console
