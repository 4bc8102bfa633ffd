#pragma once
// Server notices that no other subsystem owns.

#include "proto/MessageText.h"

class AppContext;

namespace MessageHandler {

// "m": 1 mode, 2 text. Mode "1" ends the program after the box, "0" only shows it.
void OnNotice(AppContext& ctx, const msg::Message& m);
// "u": 1 text, 2 mode. Empty mode shows the text, "1" capitalised with the exclamation
// icon, "2" is a forced exit.
void OnUserNotice(AppContext& ctx, const msg::Message& m);

} // namespace MessageHandler
