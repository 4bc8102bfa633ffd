#pragma once
// The chat, history and special-hands windows joined to the program: the chat window of the
// context, the table window's "Chat Room" and "Histori Game" items, the lobby's special hands,
// and the handlers of the chat and history messages.

#include "proto/Messages.h"

class AppContext;
class frmChat;

namespace app {

// The context's chat window, created hidden on first use and kept for the whole run.
frmChat& ChatWindow(AppContext& ctx);

// Connects the table window's items (once the window is built) and the lobby's special hands.
void wireChatAndHistory(AppContext& ctx);

} // namespace app

namespace MessageHandler {

// "s": field 1 the line ("name>text" or a notice), field 2 empty when it may open the window.
void OnChatMessage(AppContext& ctx, const msg::ChatLine& m);
// "ma": field 1 the operator on duty.
void OnOperatorName(AppContext& ctx, const msg::OperatorName& m);
// "lc": field 1 "1" allows sending, "0" stops it.
void OnChatLock(AppContext& ctx, const msg::ChatLock& m);
// "his": the text after "his:"; ignored when the history window is not open.
void OnHistory(AppContext& ctx, const msg::History& m);

} // namespace MessageHandler
