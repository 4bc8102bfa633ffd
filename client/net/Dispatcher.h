#pragma once
// Routes each server message by its command word to the handler of a catalogue (the
// application's is in app/Catalogue.h).

#include "proto/MessageText.h"

#include <QLoggingCategory>

#include <optional>
#include <span>
#include <string>
#include <string_view>

class ConnectionContext;

// Faults in handling server messages. Only the command word is logged, never a field: fields
// may hold a password or a chat line.
Q_DECLARE_LOGGING_CATEGORY(lcDispatch)

namespace MessageHandler {

using Handler = void (*)(ConnectionContext&, const msg::Message&);

enum class Direction
{
    ToClient,
    ToServer
};
enum class Route
{
    PrefixWhole, // routed by its prefix; the handler gets the whole text
    PrefixAfter, // routed by its prefix; the handler gets the text after it
    Word,        // split into fields, routed by the command word
};

struct CatalogueEntry
{
    Direction direction;
    const char* word; // command word as it arrives (lower case)
    Route route;
    int fields; // fields the handler uses (client-to-server: fields sent)
    const char* meaning;
    Handler handler; // null: not handled (yet) or ignored on purpose
};

// Finds the server-to-client entry of a lower-case command word in a catalogue.
const CatalogueEntry* findServerMessage(std::span<const CatalogueEntry> catalogue, std::string_view word);

// Where a text goes: the catalogue entry and what its handler gets. Nothing for a text that
// is ignored (no colon, unknown word, a non-empty field beyond the 25th).
struct Routed
{
    const CatalogueEntry* entry;
    msg::Message message;
};
std::optional<Routed> resolve(std::span<const CatalogueEntry> catalogue, const std::string& text);

// One complete deciphered message text from the server. Calls at most one handler; an
// error inside the handler ends the handling of this message only.
void Dispatch(std::span<const CatalogueEntry> catalogue, ConnectionContext& ctx, const std::string& text);

} // namespace MessageHandler
