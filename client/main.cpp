// Entry of the kelvira client.
#include "app/AccountWays.h"
#include "startup/mMain.h"

int main(int argc, char** argv)
{
    return mMain::Main(argc, argv, &app::WireLoginForm);
}
