#include "lobby/LobbyHandlers.h"

#include "context/ClientContext.h"
#include "lobby/Lobby.h"
#include "lobby/SpecialHands.h"
#include "lobby/TableList.h"
#include "lobby/frmTables.h"
#include "net/HandlerRegistry.h"
#include "proto/Messages.h"
#include "startup/MsgBoxKu.h"

namespace MessageHandler {

namespace {

// The text after the two characters of the command ("a:", "c:").
std::string_view afterCommand(const std::string& text)
{
    // The view points into text and is valid only as long as that string. A text of two characters
    // or fewer gives an empty view.
    return text.size() > 2 ? std::string_view(text).substr(2) : std::string_view();
}

} // namespace

// The table list. A text of fewer than 100 characters after "a:" is a notice shown in a box
// titled "Info"; otherwise TableList is rebuilt and the open lobby shows it.
void OnTableList(ClientContext& ctx, const msg::TableList& m)
{
    const std::string_view list = m.list;
    if (list.size() < lobby::MinListLength) {
        MsgBoxKu::ShowBox(ctx, std::string(list), MsgBoxKu::Exclamation, "Info");
        return;
    }
    if (ctx.g.MarkWords[1].empty())
        Constants::InitMarkWords(ctx.g.MarkWords);

    std::vector<lobby::ListedTable> rows = lobby::parseTableList(list, ctx.g.MarkWords);
    ctx.g.TableList.assign(1, TableEntry{}); // entry 0 is not a row
    for (const lobby::ListedTable& row : rows)
        ctx.g.TableList.push_back(row.entry);

    if (frmTables* window = Lobby::of(ctx).window)
        window->showList(rows);
}
const Handles<static_cast<void (*)(ClientContext&, const msg::TableList&)>(&OnTableList), Route::PrefixWhole>
    tableList;

void OnTableList(ClientContext& ctx, const std::string& text)
{
    OnTableList(ctx, msg::TableList{.list = std::string(afterCommand(text))});
}

// The special hands of a table: fills SpecialHands and shows the special-hands window over the
// lobby.
void OnSpecialHands(ClientContext& ctx, const msg::SpecialHands& m)
{
    std::vector<SpecialHand> hands = lobby::parseSpecialHands(m.hands);
    ctx.g.SpecialHands.assign(1, SpecialHand{}); // entry 0 is not a record
    for (SpecialHand& hand : hands)
        ctx.g.SpecialHands.push_back(std::move(hand));

    Lobby& links = Lobby::of(ctx);
    if (links.showSpecialHands)
        links.showSpecialHands(ctx, links.window.data());
}
const Handles<static_cast<void (*)(ClientContext&, const msg::SpecialHands&)>(&OnSpecialHands),
              Route::PrefixWhole>
    specialHands;

void OnSpecialHands(ClientContext& ctx, const std::string& text)
{
    OnSpecialHands(ctx, msg::SpecialHands{.hands = std::string(afterCommand(text))});
}

} // namespace MessageHandler
