// The table window's ways into the account windows: "Ganti Password" and "Register Teman".
#include "account/frmDaftar.h"
#include "account/frmPassword.h"
#include "support/ClientHarness.h"
#include "table/frmPlay.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// Triggers the menu items for the password change and the friend registration on a shown table
// window, and checks that each opens its window, disables the table meanwhile and enables it again
// on close.
TEST(TableWays, MenuItemsOpenTheirWindowsOverTheDisabledTable)
{
    ClientHarness h;
    frmPlay& play = frmPlay::get(h.ctx);
    play.show();

    play.mnGantiPass->trigger();
    frmPassword* change = frmPassword::of(h.ctx);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->parentWidget(), &play);
    EXPECT_FALSE(play.isEnabled());
    change->close();
    EXPECT_TRUE(play.isEnabled());

    // Set before the trigger because the form's sponsor field is expected to show it in capitals:
    // dewi becomes DEWI.
    h.ctx.g.OperatorName = "dewi";
    play.mnRegisTeman->trigger();
    frmDaftar* friendForm = frmDaftar::of(h.ctx);
    ASSERT_NE(friendForm, nullptr);
    EXPECT_EQ(friendForm->windowTitle(), "Register Teman");
    EXPECT_EQ(friendForm->txtSponsor->text(), "DEWI");
    EXPECT_FALSE(play.isEnabled());
    friendForm->close();
    EXPECT_TRUE(play.isEnabled());
}
