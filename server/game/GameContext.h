#pragma once
// Internal to the game: the request being handled and helpers shared by the handler files.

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

struct Game::Context
{
    SessionId id;
    Session& session;
    const msg::Message& message;
    int64_t now;
    // Handlers read their request by name through its definition,
    // msg::read<msg::JoinTable>(message) and the like (proto/Messages.h).
};

// Coins of table credit that fit into a balance below its ceiling, in whole table credits.
inline int64_t creditThatFits(int64_t balance, int64_t divisor)
{
    return std::max<int64_t>(0, store::MaxBalance - balance) / divisor * divisor;
}

} // namespace game
