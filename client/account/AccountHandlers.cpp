/*
 * Each handler looks its window up afresh in the context, so no pointer is kept between a request
 * and its answer, and passes the message's raw fields on for the window to interpret.
 */
#include "account/AccountHandlers.h"

#include "account/frmDaftar.h"
#include "account/frmLupaPass.h"
#include "account/frmPassword.h"

namespace MessageHandler {

void OnPasswordChanged(ClientContext& ctx, const msg::Message& m)
{
    if (frmPassword* form = frmPassword::of(ctx))
        form->passwordChanged(m.field(1));
}

void OnResetResult(ClientContext& ctx, const msg::Message& m)
{
    if (frmLupaPass* form = frmLupaPass::of(ctx))
        form->resetResult(m.field(1), m.field(2));
}

void OnRegisterResult(ClientContext& ctx, const msg::Message& m)
{
    if (frmDaftar* form = frmDaftar::of(ctx))
        form->registerResult(m.field(1), m.field(2));
}

} // namespace MessageHandler
