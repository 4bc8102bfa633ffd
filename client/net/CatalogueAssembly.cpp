#include "net/CatalogueAssembly.h"

#include "proto/Messages.h"

#include <string_view>

namespace MessageHandler {

namespace {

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
    auto fail = [](std::string fault) { return AssembledCatalogue{{}, std::move(fault)}; };
    for (const Registration& r : handled)
        if (!msg::findDefinition(msg::Direction::ToClient, r.word))
            return fail("a handler is registered for " + quoted(r.word) +
                        ", which no server message defines");
    for (const char* word : ignored)
        if (!msg::findDefinition(msg::Direction::ToClient, word))
            return fail("the ignored word " + quoted(word) + " is no server message");

    AssembledCatalogue out;
    for (const msg::DefinitionInfo& d : msg::definitions()) {
        const int defined = static_cast<int>(d.fields.size());
        if (d.direction == msg::Direction::ToServer) {
            out.entries.push_back({Direction::ToServer, d.word, Route::Word, defined, d.meaning, nullptr});
            continue;
        }
        const Registration* handler = nullptr;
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
        if (!handler) {
            out.entries.push_back({Direction::ToClient, d.word, Route::Word, 0, d.meaning, nullptr});
            continue;
        }
        if (handler->fields > defined)
            return fail("the handler of " + quoted(d.word) + " uses " + std::to_string(handler->fields) +
                        " fields; " + std::to_string(defined) + " are defined");
        out.entries.push_back(
            {Direction::ToClient, d.word, handler->route, handler->fields, d.meaning, handler->handler});
    }
    return out;
}

} // namespace MessageHandler
