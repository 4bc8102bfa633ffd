#include "app/ChatWays.h"

#include "app/AppContext.h"
#include "info/frmChat.h"
#include "info/frmHistory.h"
#include "info/frmSpecial.h"
#include "lobby/Lobby.h"
#include "lobby/frmTables.h"
#include "net/HandlerRegistry.h"
#include "proto/Messages.h"
#include "table/TableGame.h"
#include "table/frmPlay.h"

namespace app {

frmChat& ChatWindow(AppContext& ctx)
{
    // The cast gives null for an empty pointer as well as for another type, and both lead to
    // creation below.
    if (auto* existing = qobject_cast<frmChat*>(ctx.chatWindow.data()))
        return *existing;
    frmChat& chat = frmChat::get(ctx, ctx, ctx.tableWindow.data());
    ctx.chatWindow = &chat;
    ctx.adoptWindow(&chat);
    return chat;
}

void wireChatAndHistory(AppContext& ctx)
{
    ctx.tableWindowWiring.emplace_back([&ctx](frmPlay& window) {
        frmPlay* play = &window;
        QObject::connect(play->mnuHelpDesk, &QAction::triggered, play,
                         [&ctx] { ChatWindow(ctx).openWindow(); });
        QObject::connect(play->mnHistori, &QAction::triggered, play,
                         [&ctx, play] { frmHistory::openWindow(ctx, ctx, play); });
    });
    Lobby::of(ctx).showSpecialHands = [](ClientContext& c, QWidget* lobbyWindow) {
        // Without a lobby window the table number passed on is empty.
        const frmTables* lobby = Lobby::of(c).window;
        frmSpecial::showHands(c.g.SpecialHands, lobby ? lobby->selectedTableNo() : std::string(),
                              lobbyWindow);
    };
}

} // namespace app

namespace MessageHandler {

// "s": field 1 the line ("name>text" or a notice), field 2 empty when it may open the window.
void OnChatMessage(AppContext& ctx, const msg::ChatLine& m)
{
    const bool autoShow = !ctx.hasTable() || ctx.table().ChatAutoShow;
    app::ChatWindow(ctx).OnChatMessage(m.line, m.show, autoShow);
}
const Handles<&OnChatMessage> chatLine;

// "ma": field 1 the operator on duty.
void OnOperatorName(AppContext& ctx, const msg::OperatorName& m)
{
    app::ChatWindow(ctx).OnOperatorName(m.name);
}
const Handles<&OnOperatorName> operatorName;

// "lc": field 1 "1" allows sending, "0" stops it.
void OnChatLock(AppContext& ctx, const msg::ChatLock& m)
{
    app::ChatWindow(ctx).OnChatLock(m.allowed.text);
}
const Handles<&OnChatLock> chatLock;

// "his": the text after "his:"; ignored when the history window is not open.
void OnHistory(AppContext& ctx, const msg::History& m)
{
    if (frmHistory* form = frmHistory::of(ctx))
        form->OnHistory(m.rounds);
}
const Handles<&OnHistory, Route::PrefixWhole> history;

} // namespace MessageHandler
