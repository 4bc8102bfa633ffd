/*
 * Chooses the game call by the first word and the exact number of words, so a known word with an
 * argument missing or left over is no push at all, which differs from a player being offline.
 */
#include "console/PushWords.h"

#include "game/Game.h"

#include <string>

namespace console {

namespace {

std::string utf8(const QString& s)
{
    return s.toStdString();
}

} // namespace

std::optional<bool> pushToGame(game::Game& game, const QStringList& w)
{
    if (w.size() == 3 && w[0] == "balance")
        return game.pushBalance(utf8(w[1]), utf8(w[2]));
    if (w.size() == 2 && w[0] == "bonus")
        return game.pushBonus(utf8(w[1]));
    if (w.size() == 4 && w[0] == "chat")
        return game.pushChat(utf8(w[1]), utf8(w[2]), utf8(w[3]));
    if (w.size() == 3 && w[0] == "lock" && (w[2] == "0" || w[2] == "1"))
        return game.pushChatLock(utf8(w[1]), w[2] == "1");
    if (w.size() == 3 && w[0] == "kick")
        return game.kick(utf8(w[1]), utf8(w[2]));
    // The words give name then text, but message() takes the text first.
    if (w.size() == 3 && w[0] == "message") // to everyone online when the name is empty
        return game.message(utf8(w[2]), utf8(w[1])) > 0;
    return std::nullopt;
}

} // namespace console
