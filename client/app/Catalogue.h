#pragma once
// The application's message catalogue: every command word with its handler, and the
// dispatcher's routing bound to it.

#include "net/Dispatcher.h"

namespace MessageHandler {

// The catalogue of both directions.
std::span<const CatalogueEntry> Catalogue();

// Finds the server-to-client entry of a lower-case command word.
inline const CatalogueEntry* FindServerMessage(std::string_view word)
{
    return FindServerMessage(Catalogue(), word);
}

// Where a text goes (see the dispatcher).
inline std::optional<Routed> Resolve(const std::string& text)
{
    return Resolve(Catalogue(), text);
}

// One complete deciphered message text from the server to its handler.
inline void Dispatch(AppContext& ctx, const std::string& text)
{
    Dispatch(Catalogue(), ctx, text);
}

} // namespace MessageHandler
