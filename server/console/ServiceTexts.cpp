#include "console/ServiceTexts.h"

#include "store/Db.h"

namespace console {

namespace {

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

std::optional<ServiceTexts> parseServiceTexts(const std::string& announcement,
                                              const std::string& chatOperator)
{
    const std::string a = game::fieldText(announcement, 200);
    const std::string o = game::fieldText(chatOperator, 20);
    if (a.empty() || o.empty() || o.find('>') != std::string::npos || a.size() != announcement.size() ||
        o.size() != chatOperator.size())
        return std::nullopt;
    return ServiceTexts{a, o};
}

std::optional<ServiceTexts> savedServiceTexts(store::Db& db)
{
    const std::string a = setting(db, "announcement");
    if (a.empty())
        return std::nullopt;
    return parseServiceTexts(a, setting(db, "chat_operator"));
}

void saveServiceTexts(store::Db& db, const ServiceTexts& t)
{
    put(db, "announcement", t.announcement);
    put(db, "chat_operator", t.chatOperator);
}

void applySavedServiceTexts(store::Db& db, game::Settings& settings)
{
    if (const std::optional<ServiceTexts> t = savedServiceTexts(db)) {
        settings.announcement = t->announcement;
        settings.chatOperator = t->chatOperator;
    }
}

void applySavedServiceTexts(store::Db& db, game::Game& game)
{
    if (const std::optional<ServiceTexts> t = savedServiceTexts(db))
        game.setServiceTexts(t->announcement, t->chatOperator);
}

} // namespace console
