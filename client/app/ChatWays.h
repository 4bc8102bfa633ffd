#pragma once
// The chat, history and special-hands windows joined to the program: the chat window of the
// context, the table window's "Chat Room" and "Histori Game" items, the lobby's special hands,
// and the handlers of the chat and history messages (registered in ChatWays.cpp).

class AppContext;
class frmChat;

namespace app {

// The context's chat window, created hidden on first use and kept for the whole run.
frmChat& ChatWindow(AppContext& ctx);

// Connects the table window's items (once the window is built) and the lobby's special hands.
void wireChatAndHistory(AppContext& ctx);

} // namespace app
