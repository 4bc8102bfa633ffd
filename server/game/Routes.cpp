/*
 * Finds the route of a request word through an open-addressed hash table keyed by the word packed
 * into one integer. Adding a route checks it, then rebuilds the table; a lookup only reads it.
 * Letter case in the looked-up word is ignored.
 */
#include "game/Routes.h"

#include <QtGlobal>

namespace game {

Routes& Routes::registered()
{
    // Built on the first call, so it is usable even while other static objects are being
    // initialized.
    static Routes routes;
    return routes;
}

std::optional<uint64_t> Routes::key(std::string_view word)
{
    if (word.empty() || word.size() > MaxWord)
        return std::nullopt;
    // The length fills the low byte, so no key is 0, the mark of a free slot; "d" and "D" both
    // give 0x6401.
    uint64_t k = word.size();
    for (size_t i = 0; i < word.size(); ++i) {
        char ch = word[i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        k |= uint64_t{static_cast<unsigned char>(ch)} << (8 * (i + 1));
    }
    return k;
}

void Routes::add(const Route& route)
{
    const std::string_view word = route.word ? route.word : "";
    const std::optional<uint64_t> k = key(word);
    if (!k || word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos)
        qFatal("request word \"%s\" cannot be routed: 1 to %zu characters in lower case",
               route.word ? route.word : "", MaxWord);
    if (!route.handler)
        qFatal("the route of request word \"%s\" has no handler", route.word);
    if (find(word))
        qFatal("request word \"%s\" is routed twice", route.word);
    routes_.push_back(route);
    index();
}

void Routes::index()
{
    size_t size = 16;
    // At most half full, so a probe for an absent word reaches a free slot and ends; 9 routes take
    // 32 slots.
    while (size < 2 * routes_.size())
        size *= 2;
    slots_.assign(size, {});
    mask_ = size - 1;
    for (uint32_t r = 0; r < routes_.size(); ++r) {
        const uint64_t k = *key(routes_[r].word);
        size_t at = hash(k) & mask_;
        while (slots_[at].key != 0)
            at = (at + 1) & mask_;
        slots_[at] = {k, r};
    }
}

const Route* Routes::find(std::string_view word) const
{
    const std::optional<uint64_t> k = key(word);
    if (!k || slots_.empty())
        return nullptr;
    for (size_t at = hash(*k) & mask_;; at = (at + 1) & mask_) {
        const Slot& s = slots_[at];
        if (s.key == *k)
            return &routes_[s.route];
        if (s.key == 0)
            return nullptr;
    }
}

} // namespace game
