#pragma once
// The application's message catalogue: every command word with its handler, and the
// dispatcher's routing bound to it. Each handler registers itself beside its definition in its
// own subsystem (net/HandlerRegistry.h); the catalogue is assembled from those registrations
// once, the first time it is asked for.

#include "net/Dispatcher.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

class ConnectionContext;

namespace MessageHandler {

// The catalogue of both directions. A server-to-client definition with no handler, or with
// two, ends the program with a message naming its word.
std::span<const CatalogueEntry> catalogue();

// Finds the server-to-client entry of a lower-case command word.
inline const CatalogueEntry* findServerMessage(std::string_view word)
{
    return findServerMessage(catalogue(), word);
}

// Where a text goes (see the dispatcher).
inline std::optional<Routed> resolve(const std::string& text)
{
    return resolve(catalogue(), text);
}

// One complete deciphered message text from the server to its handler.
inline void Dispatch(ConnectionContext& ctx, const std::string& text)
{
    Dispatch(catalogue(), ctx, text);
}

} // namespace MessageHandler
