#pragma once
// The application's message catalogue: every command word with its handler, and the
// dispatcher's routing bound to it.

#include "app/AppContext.h"
#include "net/Dispatcher.h"
#include "proto/Messages.h"

#include <type_traits>

namespace MessageHandler {

// Each handler takes the part of the context it uses (the application context is every part)
// and its message, typed by its definition (proto/Messages.h) and read here from the routed
// text (a prefix-routed list gets its whole text: the definition's one field is what follows
// the prefix). A handler may take the routed msg::Message itself.
template <class H> struct HandlerOf;
template <class Ctx, class M> struct HandlerOf<void (*)(Ctx&, const M&)>
{
    using Message = M;
};

template <auto handler> void on(ConnectionContext& ctx, const msg::Message& m)
{
    using M = typename HandlerOf<decltype(handler)>::Message;
    if constexpr (std::is_same_v<M, msg::Message>)
        handler(static_cast<AppContext&>(ctx), m);
    else
        handler(static_cast<AppContext&>(ctx), msg::read<M>(m));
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
