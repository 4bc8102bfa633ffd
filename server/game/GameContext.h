#pragma once
// Internal to the game: the request being handled and helpers shared by the handler files.
// A handler file includes this and game/Routes.h, where its routes are registered.

#include "game/Game.h"
#include "proto/MessageText.h"
#include "proto/Rooms.h"
#include "store/Accounts.h"

#include <algorithm>

namespace game {

// The most table credits a table may hold.
inline constexpr int64_t MaxTableCredits = 100000;
// The notice of a connection replaced by a later login of the same player.
inline constexpr const char* SecondLogin = "akun Anda baru saja login dari tempat lain";

// A handler that needs only its request, the store, its player and its answers is a free
// function of its handler file taking this; the game's public side is at hand as game.
struct Game::Context
{
    Game& game;
    SessionId id;
    Session& session;
    const msg::Message& message;
    int64_t now;
    // Handlers read their request by name through its definition,
    // msg::read<msg::JoinTable>(message) and the like (proto/Messages.h).

    store::Db& db() const { return game.db_; }
    const Settings& settings() const { return game.settings_; }
    // The player asking (0 and empty before login).
    int64_t accountId() const { return session.accountId; }
    const std::string& player() const { return session.name; }
    // An answer to the asking session, sent once the request is committed.
    void answer(std::string text) const { game.send(id, std::move(text)); }
    // The session is closed after its answers, once the request is committed.
    void closeAfterAnswers() const { game.commit_.closeAfter(id); }
};

using Context = Game::Context;

// Coins of table credit that fit into a balance below its ceiling, in whole table credits.
inline int64_t creditThatFits(int64_t balance, int64_t divisor)
{
    return std::max<int64_t>(0, store::MaxBalance - balance) / divisor * divisor;
}

} // namespace game
