// Entry of the kelvira client.
#include "app/AccountWays.h"
#include "app/AppContext.h"
#include "app/BankWays.h"
#include "app/ChatWays.h"
#include "app/InfoWays.h"
#include "startup/mMain.h"

// Gives mMain::Main a factory for the context and a hook that wires the login form and features;
// the static_cast relies on the client being the AppContext made here.
int main(int argc, char** argv)
{
    return mMain::Main(
        argc, argv, [] { return std::make_unique<AppContext>(); },
        [](ClientContext& client, frmLogin& login) {
            auto& ctx = static_cast<AppContext&>(client);
            app::wireLoginForm(ctx, login);
            app::wireBankWays(ctx);
            app::wireChatAndHistory(ctx);
            app::installInfoWays(ctx);
        });
}
