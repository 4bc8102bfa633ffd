// Entry of the kelvira client.
#include "app/AccountWays.h"
#include "app/ChatWays.h"
#include "app/InfoWays.h"
#include "startup/mMain.h"

int main(int argc, char** argv)
{
    return mMain::Main(argc, argv, [](AppContext& ctx, frmLogin& login) {
        app::WireLoginForm(ctx, login);
        app::WireChatAndHistory(ctx);
        app::InstallInfoWays(ctx);
    });
}
