#include "console/UpdateNotice.h"

#include "store/Db.h"

#include <charconv>

namespace console {

namespace {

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

std::string setting(store::Db& db, const char* key)
{
    store::Stmt s = db.query("SELECT value FROM console_settings WHERE key = ?");
    s.bind(1, key);
    return s.step() ? s.text(0) : std::string();
}

void put(store::Db& db, const char* key, const std::string& value)
{
    store::Stmt s = db.query("INSERT INTO console_settings(key, value) VALUES (?, ?) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.bind(1, key).bind(2, value);
    s.run();
}

} // namespace

std::optional<UpdateNotice> parseUpdateNotice(const std::string& minVersion, const std::string& url,
                                              const std::string& size, const std::string& page)
{
    const std::optional<int64_t> version = whole(minVersion, 1, 9999);
    const std::optional<int64_t> bytes = whole(size.empty() ? "0" : size, 0, 2'000'000'000);
    if (!version || !bytes || !address(url) || !address(page) || (url.empty() && *bytes != 0))
        return std::nullopt;
    return UpdateNotice{static_cast<int>(*version), url, *bytes, page};
}

std::optional<UpdateNotice> savedUpdateNotice(store::Db& db)
{
    const std::string version = setting(db, "min_version");
    if (version.empty())
        return std::nullopt;
    return parseUpdateNotice(version, setting(db, "update_url"), setting(db, "update_size"),
                             setting(db, "update_page"));
}

void saveUpdateNotice(store::Db& db, const UpdateNotice& n)
{
    put(db, "min_version", std::to_string(n.minVersion));
    put(db, "update_url", n.url);
    put(db, "update_size", std::to_string(n.size));
    put(db, "update_page", n.page);
}

void applySavedUpdateNotice(store::Db& db, game::Game& game)
{
    if (const std::optional<UpdateNotice> n = savedUpdateNotice(db))
        game.setUpdateNotice(n->minVersion, n->url, n->size, n->page);
}

} // namespace console
