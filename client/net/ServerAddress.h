#pragma once
// The game server's address: a built-in host, overridden by KELVIRA_SERVER=host[:port].

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ServerAddress
{
    std::string host;
    uint16_t port = 7979;
};

// Parses "host", "host:port", "[v6-address]" or "[v6-address]:port". Nothing when it does not parse.
std::optional<ServerAddress> parseServerAddress(std::string_view text);

// The address to use: the environment value when set (nothing when it does not parse,
// with the reason in error), else the built-in host on port 7979.
std::optional<ServerAddress> configuredServerAddress(const char* environmentValue, std::string& error);
