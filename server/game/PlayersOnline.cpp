/*
 * Counts logged-in players from the database's online markers on Postgres, and from this process's
 * game otherwise.
 */
#include "game/PlayersOnline.h"

#include "game/Game.h"
#include "store/Db.h"
#include "store/Gauges.h"

namespace game {

int64_t playersOnline(store::Db& db, const Game& game)
{
    if (db.dialect() == store::Dialect::Postgres)
        return store::onlineMarkers(db);
    return static_cast<int64_t>(game.onlineCount());
}

} // namespace game
