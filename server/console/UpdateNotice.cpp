/*
 * Checks, stores and reloads the update notice and hands it to the game. Saved settings come back
 * as text and pass through the same parser as any other input, so a stored value that breaks a
 * rule gives no notice at all. Saving writes the four settings without checking them, so a notice
 * built by other means than the parser may not load again.
 */
#include "console/UpdateNotice.h"

#include "store/Db.h"
#include "store/SavedSettings.h"

#include <charconv>

namespace console {

namespace {

// The whole text must be one decimal number: "", "12a" and " 12" give nothing, and so does a
// number too long for int64_t. Both bounds are allowed values.
std::optional<int64_t> whole(const std::string& text, int64_t low, int64_t high)
{
    int64_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

bool address(const std::string& text)
{
    if (text.empty())
        return true;
    if (text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0)
        return false;
    if (text.size() > 500)
        return false;
    for (const unsigned char c : text)
        if (c <= ' ' || c >= 0x7f || c == ';' || c == '"' || c == '\'' || c == '<' || c == '>')
            return false;
    return true;
}

} // namespace

std::optional<UpdateNotice> parseUpdateNotice(const std::string& minVersion, const std::string& url,
                                              const std::string& size, const std::string& page)
{
    const std::optional<int64_t> version = whole(minVersion, 1, 9999);
    const std::optional<int64_t> bytes = whole(size.empty() ? "0" : size, 0, 2'000'000'000);
    // An empty size was read as 0, so a url may come without a size, but a size above 0 needs a
    // url.
    if (!version || !bytes || !address(url) || !address(page) || (url.empty() && *bytes != 0))
        return std::nullopt;
    return UpdateNotice{static_cast<int>(*version), url, *bytes, page};
}

std::optional<UpdateNotice> savedUpdateNotice(store::Db& db)
{
    const std::string version = store::savedSetting(db, "min_version");
    // min_version alone decides whether a notice counts as saved.
    if (version.empty())
        return std::nullopt;
    return parseUpdateNotice(version, store::savedSetting(db, "update_url"),
                             store::savedSetting(db, "update_size"), store::savedSetting(db, "update_page"));
}

void saveUpdateNotice(store::Db& db, const UpdateNotice& n)
{
    store::saveSetting(db, "min_version", std::to_string(n.minVersion));
    store::saveSetting(db, "update_url", n.url);
    store::saveSetting(db, "update_size", std::to_string(n.size));
    store::saveSetting(db, "update_page", n.page);
}

void applySavedUpdateNotice(store::Db& db, game::Game& game)
{
    if (const std::optional<UpdateNotice> n = savedUpdateNotice(db))
        game.setUpdateNotice(n->minVersion, n->url, n->size, n->page);
}

} // namespace console
