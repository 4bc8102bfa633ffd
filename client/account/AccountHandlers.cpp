#include "account/AccountHandlers.h"

#include "account/frmDaftar.h"
#include "account/frmLupaPass.h"
#include "account/frmPassword.h"

namespace MessageHandler {

void OnPasswordChanged(ClientContext& ctx, const msg::PasswordAnswer& m)
{
    if (frmPassword* form = frmPassword::of(ctx))
        form->passwordChanged(m.outcome.text);
}

void OnResetResult(ClientContext& ctx, const msg::ResetAnswer& m)
{
    if (frmLupaPass* form = frmLupaPass::of(ctx))
        form->resetResult(m.code.text, m.text);
}

void OnRegisterResult(ClientContext& ctx, const msg::RegisterAnswer& m)
{
    if (frmDaftar* form = frmDaftar::of(ctx))
        form->registerResult(m.code.text, m.text);
}

} // namespace MessageHandler
