#pragma once
// The application's message catalogue: every command word with its handler, and the
// dispatcher's routing bound to it.

#include "app/AppContext.h"
#include "net/Dispatcher.h"

namespace MessageHandler {

// Each handler takes the part of the context it uses; the application context is every part.
template <void (*handler)(ClientContext&, const msg::Message&)>
void on(ConnectionContext& ctx, const msg::Message& m)
{
    handler(static_cast<AppContext&>(ctx), m);
}
template <void (*handler)(TableContext&, const msg::Message&)>
void on(ConnectionContext& ctx, const msg::Message& m)
{
    handler(static_cast<AppContext&>(ctx), m);
}
template <void (*handler)(AppContext&, const msg::Message&)>
void on(ConnectionContext& ctx, const msg::Message& m)
{
    handler(static_cast<AppContext&>(ctx), m);
}

// The catalogue of both directions.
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
