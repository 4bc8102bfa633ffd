/*
 * Fills the login form's two hooks with lambdas that hold references, so the context and the form
 * must outlive their use.
 */
#include "app/AccountWays.h"

#include "account/frmDaftar.h"
#include "account/frmLupaPass.h"
#include "context/ClientContext.h"
#include "startup/frmLogin.h"

namespace app {

void wireLoginForm(ClientContext& ctx, frmLogin& login)
{
    login.openRegistration = [&ctx, &login] { frmDaftar::openWindow(ctx, ctx, &login); };
    login.openPasswordReset = [&ctx, &login] { frmLupaPass::openWindow(ctx, ctx, &login); };
}

} // namespace app
