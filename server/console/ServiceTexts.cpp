/*
 * Checks, stores and applies the announcement and chat operator's name as a pair. Texts read back
 * from the database pass the same check as new ones, so a stored pair that fails it is treated as
 * none and the settings in force stay.
 */
#include "console/ServiceTexts.h"

#include "store/Db.h"
#include "store/SavedSettings.h"

namespace console {

std::optional<ServiceTexts> parseServiceTexts(const std::string& announcement,
                                              const std::string& chatOperator)
{
    const std::string a = game::fieldText(announcement, 200);
    const std::string o = game::fieldText(chatOperator, 20);
    // A size that differs from the input means fieldText() changed the text; it is then refused,
    // not kept in altered form.
    if (a.empty() || o.empty() || o.find('>') != std::string::npos || a.size() != announcement.size() ||
        o.size() != chatOperator.size())
        return std::nullopt;
    return ServiceTexts{a, o};
}

std::optional<ServiceTexts> savedServiceTexts(store::Db& db)
{
    const std::string a = store::savedSetting(db, "announcement");
    // An empty announcement means nothing was saved, so the operator's name is not even read.
    if (a.empty())
        return std::nullopt;
    return parseServiceTexts(a, store::savedSetting(db, "chat_operator"));
}

void saveServiceTexts(store::Db& db, const ServiceTexts& t)
{
    store::saveSetting(db, "announcement", t.announcement);
    store::saveSetting(db, "chat_operator", t.chatOperator);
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
