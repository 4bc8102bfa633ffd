#pragma once
// Handlers of the lobby's server messages: the table list "a" and the special hands "c".

#include "proto/MessageText.h"

#include <string>

class ClientContext;

namespace MessageHandler {

// The table list, with the whole text ("a:" + list). A text of fewer than 100 characters
// after "a:" is a notice shown in a box titled "Info"; otherwise TableList is rebuilt and the
// open lobby shows it.
void OnTableList(ClientContext& ctx, const std::string& text);
void OnTableList(ClientContext& ctx, const msg::Message& message);

// The special hands of a table, with the whole text ("c:" + records): fills SpecialHands and
// shows the special-hands window over the lobby.
void OnSpecialHands(ClientContext& ctx, const std::string& text);
void OnSpecialHands(ClientContext& ctx, const msg::Message& message);

} // namespace MessageHandler
