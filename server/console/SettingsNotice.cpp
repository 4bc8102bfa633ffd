#include "console/SettingsNotice.h"

#include "console/ConsoleLog.h"
#include "console/GameSettings.h"
#include "console/ServiceTexts.h"
#include "console/UpdateNotice.h"
#include "game/Game.h"
#include "store/Db.h"
#include "store/PeerNotices.h"

#include <QtGlobal>

namespace console {

namespace {

// In the form of the messages between processes ("origin, kind, target, text"): from no process,
// of a kind the game's own messages never use.
constexpr std::string_view Notice = "0\ts\t0\t";

} // namespace

void announceSettings(store::Db& db)
{
    store::notifyPeers(db, Notice);
}

bool isSettingsNotice(std::string_view message)
{
    return message == Notice;
}

void reloadSavedSettings(store::Db& db, game::Game& game)
{
    const game::Settings before = game.settings();
    try {
        applySavedUpdateNotice(db, game);
        applySavedServiceTexts(db, game);
        applySavedSettings(db, game);
    } catch (const store::DbError& e) {
        // The database is away: what was read holds, the next notice or reconnection reads again.
        qCWarning(lcConsole, "cannot read the saved settings: %s", e.what());
    }
    const game::Settings& after = game.settings();
    for (const EditableSetting& s : editableSettings()) {
        const std::string was = settingValue(before, s);
        const std::string now = settingValue(after, s);
        if (was != now)
            qCInfo(lcConsole, "setting %s is now %s (was %s)", s.key, now.c_str(), was.c_str());
    }
}

} // namespace console
