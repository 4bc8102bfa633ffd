#pragma once
// The words of a push to a connected player, as the operator's actions return them
// (console/OperatorActions.h) and the control socket takes them ("balance NAME TEXT", "bonus
// NAME", "chat NAME OPERATOR TEXT", "lock NAME 0|1", "kick NAME TEXT", "message NAME TEXT"),
// and their delivery to the game. Runs on the game's thread.

#include <QStringList>

#include <optional>

namespace game {
class Game;
}

namespace console {

// Tells the game's connected player what the words say: nothing when the words are not a push,
// else whether the player was online.
std::optional<bool> pushToGame(game::Game& game, const QStringList& words);

} // namespace console
