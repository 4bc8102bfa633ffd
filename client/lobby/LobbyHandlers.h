#pragma once
// Handlers of the lobby's server messages: the table list "a" and the special hands "c".

#include "proto/Messages.h"

#include <string>

class ClientContext;

namespace MessageHandler {

// The table list. A text of fewer than 100 characters after "a:" is a notice shown in a box
// titled "Info"; otherwise TableList is rebuilt and the open lobby shows it. The text form takes
// the whole text ("a:" + list).
void OnTableList(ClientContext& ctx, const msg::TableList& m);
void OnTableList(ClientContext& ctx, const std::string& text);

// The special hands of a table: fills SpecialHands and shows the special-hands window over the
// lobby. The text form takes the whole text ("c:" + records).
void OnSpecialHands(ClientContext& ctx, const msg::SpecialHands& m);
void OnSpecialHands(ClientContext& ctx, const std::string& text);

} // namespace MessageHandler
