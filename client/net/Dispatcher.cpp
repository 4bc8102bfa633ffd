/*
 * Turns one message text from the server into at most one handler call. resolve tries the fixed
 * prefixes first, then splits the text into fields, and looks the word up in the catalogue;
 * Dispatch runs the handler found and keeps its exceptions from reaching the caller. Nothing is
 * remembered between messages.
 */
#include "net/Dispatcher.h"

#include <exception>

Q_LOGGING_CATEGORY(lcDispatch, "kelvira.net.dispatch")

namespace MessageHandler {

namespace {

struct Prefix
{
    const char* prefix;
    const char* word;
};
// Tested in this order on the lower-cased start of the text.
constexpr Prefix Prefixes[] = {{"a:", "a"}, {"b:", "b"}, {"c:", "c"}, {"d:", "d"}, {"his:", "his"}};

bool startsWithLower(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

const CatalogueEntry* findServerMessage(std::span<const CatalogueEntry> catalogue, std::string_view word)
{
    // The first match wins, and to-server entries are passed over, so a word used in both
    // directions still finds its to-client entry.
    for (const CatalogueEntry& e : catalogue)
        if (e.direction == Direction::ToClient && word == e.word)
            return &e;
    return nullptr;
}

// The result points into the catalogue, which must therefore outlive it.
std::optional<Routed> resolve(std::span<const CatalogueEntry> catalogue, const std::string& text)
{
    for (const Prefix& p : Prefixes) {
        if (!startsWithLower(text, p.prefix))
            continue;
        const CatalogueEntry* entry = findServerMessage(catalogue, p.word);
        // A matching prefix is final: without an entry the text is ignored, not tried again as a
        // split message.
        if (!entry)
            return std::nullopt;
        msg::Message message;
        message.word = p.word;
        // For "his:abc", PrefixAfter hands over "abc"; otherwise the handler gets all of
        // "his:abc", its letter case untouched.
        message.text =
            entry->route == Route::PrefixAfter ? text.substr(std::string_view(p.prefix).size()) : text;
        return Routed{entry, std::move(message)};
    }
    std::optional<msg::Message> message = msg::Split(text);
    if (!message || message->word.empty())
        return std::nullopt;
    const CatalogueEntry* entry = findServerMessage(catalogue, msg::ToLower(message->word));
    // Entries routed by prefix are refused here, since their handlers expect unsplit text.
    if (!entry || entry->route != Route::Word)
        return std::nullopt;
    return Routed{entry, std::move(*message)};
}

void Dispatch(std::span<const CatalogueEntry> catalogue, ConnectionContext& ctx, const std::string& text)
{
    const std::optional<Routed> routed = resolve(catalogue, text);
    if (!routed || !routed->entry->handler)
        return;
    // A fault ends the handling of this message only.
    try {
        routed->entry->handler(ctx, routed->message);
    } catch (const std::exception&) {
        qCWarning(lcDispatch, "handling a \"%s\" message failed", routed->entry->word);
    } catch (...) {
        qCWarning(lcDispatch, "handling a \"%s\" message failed", routed->entry->word);
    }
}

} // namespace MessageHandler
