// End-to-end: a new player registers from the login form against a real kelvira-server with a
// fresh database, then logs in with the new account.
#include "account/frmDaftar.h"
#include "app/AccountWays.h"
#include "net/Connection.h"
#include "net/VeskEncrypt.h"
#include "startup/PictureButton.h"
#include "startup/frmLogin.h"
#include "support/ContextHarness.h"
#include "support/ServerProcess.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(AccountE2E, RegisterFromLoginThenLogInWithTheNewAccount)
{
    m_VeskEncrypt::InitTables();
    ServerProcess server;
    ASSERT_TRUE(server.start()) << server.output().toStdString();
    QTemporaryDir lockDir;
    ContextHarness h;
    h.ctx.g.ServerHost = "127.0.0.1";
    h.ctx.g.ServerPort = server.port();
    auto* login = new frmLogin(h.ctx, {});
    h.ctx.adoptWindow(login);
    login->instanceLockPath = lockDir.filePath(QStringLiteral("kelvira.lock"));
    app::WireLoginForm(h.ctx, *login);
    login->Form_Load();
    login->show();

    emit login->pbDaftar->clicked();
    QPointer<frmDaftar> form = frmDaftar::of(h.ctx);
    ASSERT_TRUE(form);
    QTest::keyClicks(form->txtNamaRek, "sari dewi");
    QTest::keyClicks(form->txtNoRek, "5550001234");
    QTest::keyClicks(form->txtNick, "sari7");
    QTest::keyClicks(form->txtHP, "081234567890");
    QTest::keyClicks(form->txtPass1, "Rahasia9");
    QTest::keyClicks(form->txtPass2, "rahasia9");
    form->cmdOk_Click();
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !form; }, 10000)) << "no registration answer";
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].style, 64) << h.boxes[0].text;
    EXPECT_TRUE(login->isEnabled());
    EXPECT_FALSE(h.ctx.g.RegistrationMode);

    // The password went out in lower case.
    QTest::keyClicks(login->txtUserName, "sari7");
    QTest::keyClicks(login->txtPassword, "rahasia9");
    emit login->pbLogin->clicked();
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return h.ctx.temp().Timer_HB.isActive() || h.boxes.size() > 1; }, 10000))
        << "no login answer";
    ASSERT_EQ(h.boxes.size(), 1u) << h.boxes.back().text;
    EXPECT_EQ(h.ctx.g.UserName, "sari7");
}
