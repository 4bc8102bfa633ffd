#include "app/AccountWays.h"

#include "account/frmLupaPass.h"
#include "app/AppContext.h"
#include "startup/frmLogin.h"

namespace app {

void WireLoginForm(AppContext& ctx, frmLogin& login)
{
    login.openPasswordReset = [&ctx, &login] { frmLupaPass::Open(ctx, ctx, &login); };
}

} // namespace app
