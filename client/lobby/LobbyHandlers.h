#pragma once
// Handlers of the lobby's server messages: the table list "a" and the special hands "c".

#include <string>

class ClientContext;

namespace MessageHandler {

// The handlers of "a" and "c" (LobbyHandlers.cpp) in the form that takes the whole text
// ("a:" + list, "c:" + records).
void OnTableList(ClientContext& ctx, const std::string& text);
void OnSpecialHands(ClientContext& ctx, const std::string& text);

} // namespace MessageHandler
