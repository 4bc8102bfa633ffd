// Chat "s": a player's line is stored for the operator, never interpreted. Lines are bounded
// in length and per minute; a locked player's lines are dropped.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "game/Routes.h"
#include "proto/Messages.h"
#include "store/Chat.h"
#include "store/Db.h"

#include <QtGlobal>

namespace game {

namespace {

constexpr size_t MaxLine = 150; // the client's input box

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

void onChat(Context& c)
{
    const auto request = msg::read<msg::ChatSend>(c.message); // the line may hold ";"
    const int64_t id = c.accountId();
    const std::string line = cleanLine(request.line);
    if (line.find_first_not_of(' ') == std::string::npos || store::chatLocked(c.db(), id))
        return;
    if (store::playerLinesSince(c.db(), id, c.now - 60) >= c.settings().chatLinesPerMinute) {
        qCInfo(lcGame, "chat lines of %s dropped: too many", c.player().c_str());
        return;
    }
    store::addChatLine(c.db(), id, true, fieldText(request.operatorName, 20), line, c.now);
    qCInfo(lcGame, "chat line from %s", c.player().c_str()); // never the line itself
}
const Routes::Add<msg::ChatSend> chat{{.handler = &onChat}};

} // namespace

} // namespace game
