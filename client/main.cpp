// Entry of the kelvira client.
#include "app/AccountWays.h"
#include "app/AppContext.h"
#include "startup/mMain.h"

int main(int argc, char** argv)
{
    return mMain::Main(
        argc, argv, [] { return std::make_unique<AppContext>(); }, &app::WireLoginForm);
}
