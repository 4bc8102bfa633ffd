// Chat "s": a player's line is stored for the operator, never interpreted. Lines are bounded
// in length and per minute; a locked player's lines are dropped.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "store/Chat.h"
#include "store/Db.h"

#include <QtGlobal>

namespace game {

namespace {

constexpr size_t MaxLine = 150; // the client's input box

// The line is everything after the second ";": a player may type ";" into it.
std::string_view lineOf(std::string_view text)
{
    size_t at = text.find(':');
    for (int k = 0; k < 2 && at != std::string_view::npos; ++k)
        at = text.find(';', at + 1);
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// Printable ASCII only (the client sends nothing else), at most MaxLine characters.
std::string cleanLine(std::string_view line)
{
    std::string out;
    for (char ch : line) {
        if (out.size() >= MaxLine)
            break;
        if (ch >= 0x20 && ch < 0x7F)
            out += ch;
    }
    return out;
}

} // namespace

void Game::onChat(Context& c)
{
    const int64_t id = c.session.accountId;
    const std::string line = cleanLine(lineOf(c.message.text));
    if (line.find_first_not_of(' ') == std::string::npos || store::chatLocked(db_, id))
        return;
    if (store::playerLinesSince(db_, id, c.now - 60) >= settings_.chatLinesPerMinute) {
        qCInfo(lcGame, "chat lines of %s dropped: too many", c.session.name.c_str());
        return;
    }
    store::addChatLine(db_, id, true, fieldText(c.field(2), 20), line, c.now);
    qCInfo(lcGame, "chat line from %s", c.session.name.c_str()); // never the line itself
}

} // namespace game
