#include "app/AccountWays.h"

#include "account/frmDaftar.h"
#include "account/frmLupaPass.h"
#include "app/AppContext.h"
#include "app/BankWays.h"
#include "startup/frmLogin.h"

namespace app {

void WireLoginForm(AppContext& ctx, frmLogin& login)
{
    login.openRegistration = [&ctx, &login] { frmDaftar::Open(ctx, ctx, &login); };
    login.openPasswordReset = [&ctx, &login] { frmLupaPass::Open(ctx, ctx, &login); };
    ctx.tableWindowWiring.emplace_back([&ctx](frmPlay& window) { WireBankMenus(ctx, window); });
}

} // namespace app
