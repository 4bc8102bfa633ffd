#pragma once
// Server notices that no other subsystem owns.

#include "proto/Messages.h"

class AppContext;

namespace MessageHandler {

// "m": mode "1" ends the program after the box, "0" only shows it.
void OnNotice(AppContext& ctx, const msg::Notice& m);
// "u": empty mode shows the text, "1" capitalised with the exclamation
// icon, "2" is a forced exit.
void OnUserNotice(AppContext& ctx, const msg::UserNotice& m);

} // namespace MessageHandler
