#pragma once
// Handlers of the account messages: the answer to a password change "l".

#include "net/MessageText.h"

class AppContext;

namespace MessageHandler {

// "l": field 1 "0" the old password was wrong; anything else the change is done. Ignored
// when the change window is not open.
void OnPasswordChanged(AppContext& ctx, const msg::Message& m);

} // namespace MessageHandler
