/*
 * Decides which server the client connects to. configuredServerAddress passes a non-empty
 * environment value to parseServerAddress, which separates host and port and checks their form
 * without looking the name up. A value that fails is reported, not replaced by the built-in host.
 */
#include "net/ServerAddress.h"

#include <cctype>

namespace {

bool validHostChar(char c)
{
    // The cast matters: isalnum is undefined for the negative values a plain char can hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

std::optional<uint16_t> parsePort(std::string_view text)
{
    // Five digits at most keep the sum at or below 99999, so it cannot overflow before the range
    // check.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

} // namespace

std::optional<ServerAddress> parseServerAddress(std::string_view text)
{
    ServerAddress out;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // A close at index 1 means "[]", an empty host.
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        out.host = std::string(text.substr(1, close - 1));
        for (char c : out.host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return std::nullopt;
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            portText = rest.substr(1);
            if (portText.empty())
                return std::nullopt;
        }
    } else {
        // The first colon ends the host, so a v6 address needs brackets: "fe80::1" would give the
        // port text ":1", which parsePort refuses.
        const size_t colon = text.find(':');
        std::string_view host = text.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            if (portText.empty())
                return std::nullopt;
        }
        // 253 characters is the longest host name DNS allows in text form.
        if (host.empty() || host.size() > 253)
            return std::nullopt;
        for (char c : host)
            if (!validHostChar(c))
                return std::nullopt;
        out.host = std::string(host);
    }
    // Without a port text, out.port keeps its default of 7979.
    if (!portText.empty()) {
        const std::optional<uint16_t> port = parsePort(portText);
        if (!port)
            return std::nullopt;
        out.port = *port;
    }
    return out;
}

std::optional<ServerAddress> configuredServerAddress(const char* environmentValue, std::string& error)
{
    // A variable that is set but empty counts as not set; error is written only when parsing
    // fails.
    if (environmentValue && *environmentValue) {
        std::optional<ServerAddress> parsed = parseServerAddress(environmentValue);
        if (!parsed)
            error = std::string("KELVIRA_SERVER: \"") + environmentValue +
                    "\" is not a server address (expected host or host:port, port 1 to 65535)";
        return parsed;
    }
    return ServerAddress{KELVIRA_SERVER_HOST, 7979};
}
