// Handlers of the account messages: the answers to a registration "rb", a password change "l"
// and a password reset "rx".

#include "account/frmDaftar.h"
#include "account/frmLupaPass.h"
#include "account/frmPassword.h"
#include "context/ClientContext.h"
#include "net/HandlerRegistry.h"
#include "proto/Messages.h"

namespace MessageHandler {

// "l": "0" the old password was wrong; anything else the change is done. Ignored when the
// change window is not open.
void OnPasswordChanged(ClientContext& ctx, const msg::PasswordAnswer& m)
{
    if (frmPassword* form = frmPassword::of(ctx))
        form->passwordChanged(m.outcome.text);
}
const Handles<&OnPasswordChanged> passwordAnswer;

// "rx": the result code and the text to show. Ignored when the reset window is not open.
void OnResetResult(ClientContext& ctx, const msg::ResetAnswer& m)
{
    if (frmLupaPass* form = frmLupaPass::of(ctx))
        form->resetResult(m.code.text, m.text);
}
const Handles<&OnResetResult> resetAnswer;

// "rb": the result code and the text to show. Ignored when the registration window is not
// open.
void OnRegisterResult(ClientContext& ctx, const msg::RegisterAnswer& m)
{
    if (frmDaftar* form = frmDaftar::of(ctx))
        form->registerResult(m.code.text, m.text);
}
const Handles<&OnRegisterResult> registerAnswer;

} // namespace MessageHandler
