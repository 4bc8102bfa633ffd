#pragma once
// A server message's handler registers itself beside its definition, in its own .cpp:
//
//     const MessageHandler::Handles<&OnBonusCredit> bonusCredit;
//
// The word, the direction and the meaning come from the message type the handler takes (its
// definition in proto/Messages.h), so a registration cannot name a word other than its own.
// The route and the number of fields the handler uses are given where they differ from the
// default (split into fields and routed by the word, every defined field used). The
// application's catalogue (app/Catalogue.h) is assembled once from every registration.

#include "net/ConnectionContext.h"
#include "net/Dispatcher.h"
#include "proto/MessageDefinition.h"

#include <type_traits>
#include <vector>

namespace MessageHandler {

// One registered handler of a server-to-client message.
struct Registration
{
    const char* word; // the definition's word (lower case)
    Route route;
    int fields; // fields the handler uses (-1 for a prefix route: it reads the whole text)
    Handler handler;
};

// Every registration of the program, in the order the registering files were initialised
// (the catalogue puts them in the definitions' order). Built on first use, so the order in
// which files are initialised does not matter.
std::vector<Registration>& registrations();

// Each handler takes the part of the context it uses (ClientContext, TableContext or the
// application context, all of them a ConnectionContext) and its message, typed by its
// definition and read from the routed text (a prefix-routed list gets its whole text: the
// definition's one field is what follows the prefix). A handler may take the routed
// msg::Message itself.
template <class H> struct HandlerOf;
template <class Ctx, class M> struct HandlerOf<void (*)(Ctx&, const M&)>
{
    using Context = Ctx;
    using Message = M;
};

// The dispatcher's form of a handler: the context cast to the part the handler takes, the
// message read into its definition.
template <auto handler> void on(ConnectionContext& ctx, const msg::Message& m)
{
    using Ctx = typename HandlerOf<decltype(handler)>::Context;
    using M = typename HandlerOf<decltype(handler)>::Message;
    static_assert(std::is_base_of_v<ConnectionContext, Ctx>,
                  "a handler takes a part of the connection's context");
    if constexpr (std::is_same_v<M, msg::Message>)
        handler(static_cast<Ctx&>(ctx), m);
    else
        handler(static_cast<Ctx&>(ctx), msg::read<M>(m));
}

// Registers a handler when the program starts. fields < 0: every defined field for a word
// route, none counted for a prefix route.
template <auto handler, Route route = Route::Word, int fields = -1> struct Handles
{
    using M = typename HandlerOf<decltype(handler)>::Message;
    static_assert(msg::Definition<M>, "a registered handler takes its message's definition");
    static_assert(M::about.direction == msg::Direction::ToClient, "a handler handles a server message");
    static_assert(fields <= msg::fieldCount<M>(), "a handler cannot use more fields than defined");

    Handles()
    {
        const int used = fields >= 0 ? fields : route == Route::Word ? msg::fieldCount<M>() : -1;
        registrations().push_back({M::about.word, route, used, &on<handler>});
    }
};

} // namespace MessageHandler
