#pragma once
// Handlers of the account messages: the answers to a registration "rb", a password change "l"
// and a password reset "rx".

#include "proto/MessageText.h"

class AppContext;

namespace MessageHandler {

// "l": field 1 "0" the old password was wrong; anything else the change is done. Ignored
// when the change window is not open.
void OnPasswordChanged(AppContext& ctx, const msg::Message& m);

// "rx": field 1 the result code, field 2 the text to show. Ignored when the reset window is not
// open.
void OnResetResult(AppContext& ctx, const msg::Message& m);

// "rb": field 1 the result code, field 2 the text to show. Ignored when the registration window
// is not open.
void OnRegisterResult(AppContext& ctx, const msg::Message& m);

} // namespace MessageHandler
