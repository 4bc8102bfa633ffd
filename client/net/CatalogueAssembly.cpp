/*
 * Joins the compile-time list of message definitions with the registered handlers and the ignore
 * list. Both lists are first checked for words no definition knows; then one pass over the
 * definitions counts how often each server message is claimed and adds its row. The first fault
 * found ends the work.
 */
#include "net/CatalogueAssembly.h"

#include "proto/Messages.h"

#include <array>
#include <string_view>
#include <tuple>

namespace MessageHandler {

namespace {

// What the catalogue takes of each definition, in the definitions' order; built when this file
// compiles.
struct Defined
{
    const char* word;
    msg::Direction direction;
    const char* meaning;
    int fields;
};
// The null pointer only lets the lambda deduce the message types of the tuple; it is never
// dereferenced.
constexpr auto Definitions = []<class... M>(std::tuple<M...>*) {
    return std::array<Defined, sizeof...(M)>{
        Defined{M::about.word, M::about.direction, M::about.meaning, msg::fieldCount<M>()}...};
}(static_cast<msg::All*>(nullptr));

bool definesServerMessage(std::string_view word)
{
    return msg::fieldCountOf(msg::Direction::ToClient, word) >= 0;
}

std::string quoted(std::string_view word)
{
    std::string out(1, '"');
    out.append(word);
    out += '"';
    return out;
}

} // namespace

AssembledCatalogue assembleCatalogue(std::span<const Registration> handled,
                                     std::span<const char* const> ignored)
{
    // Returns a fresh result, so rows already gathered in out are dropped.
    auto fail = [](std::string fault) { return AssembledCatalogue{{}, std::move(fault)}; };
    // The main loop walks the definitions and would never meet an undefined word, so both lists
    // are checked here.
    for (const Registration& r : handled)
        if (!definesServerMessage(r.word))
            return fail("a handler is registered for " + quoted(r.word) +
                        ", which no server message defines");
    for (const char* word : ignored)
        if (!definesServerMessage(word))
            return fail("the ignored word " + quoted(word) + " is no server message");

    AssembledCatalogue out;
    for (const Defined& d : Definitions) {
        const int defined = d.fields;
        if (d.direction == msg::Direction::ToServer) {
            out.entries.push_back({Direction::ToServer, d.word, Route::Word, defined, d.meaning, nullptr});
            continue;
        }
        const Registration* handler = nullptr;
        // Counts claims from both lists together: one handler plus one ignore entry gives 2, a
        // fault just like two handlers.
        int times = 0;
        for (const Registration& r : handled)
            if (std::string_view(r.word) == d.word) {
                handler = &r;
                ++times;
            }
        for (const char* word : ignored)
            if (std::string_view(word) == d.word)
                ++times;
        if (times == 0)
            return fail("the server message " + quoted(d.word) + " has no handler and is not ignored");
        if (times > 1)
            return fail("the server message " + quoted(d.word) + " is handled or ignored " +
                        std::to_string(times) + " times");
        // Exactly one claim and no handler means the word is on the ignore list.
        if (!handler) {
            out.entries.push_back({Direction::ToClient, d.word, Route::Word, 0, d.meaning, nullptr});
            continue;
        }
        // A prefix route's -1 passes this check and goes into the row unchanged.
        if (handler->fields > defined)
            return fail("the handler of " + quoted(d.word) + " uses " + std::to_string(handler->fields) +
                        " fields; " + std::to_string(defined) + " are defined");
        out.entries.push_back(
            {Direction::ToClient, d.word, handler->route, handler->fields, d.meaning, handler->handler});
    }
    return out;
}

} // namespace MessageHandler
