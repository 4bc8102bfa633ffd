#pragma once
// Handlers of the account messages: the answers to a registration "rb", a password change "l"
// and a password reset "rx".

#include "proto/Messages.h"

class ClientContext;

namespace MessageHandler {

// "l": "0" the old password was wrong; anything else the change is done. Ignored when the
// change window is not open.
void OnPasswordChanged(ClientContext& ctx, const msg::PasswordAnswer& m);

// "rx": the result code and the text to show. Ignored when the reset window is not open.
void OnResetResult(ClientContext& ctx, const msg::ResetAnswer& m);

// "rb": the result code and the text to show. Ignored when the registration window is not
// open.
void OnRegisterResult(ClientContext& ctx, const msg::RegisterAnswer& m);

} // namespace MessageHandler
