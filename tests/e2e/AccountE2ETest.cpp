// End-to-end: a new player registers from the login form against a real kelvira-server with a
// fresh database, then logs in with the new account.
#include "LoginWindowE2E.h"
#include "account/frmDaftar.h"
#include "account/frmLupaPass.h"
#include "account/frmPassword.h"
#include "app/AccountWays.h"
#include "net/Connection.h"
#include "proto/VeskEncrypt.h"
#include "startup/PictureButton.h"
#include "startup/frmLogin.h"
#include "support/ContextHarness.h"
#include "support/ServerProcess.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Drives the login, registration, password reset and password change windows against a running
// server. Each test starts with registerFromLogin, which submits the form without waiting; the
// test then runs events until the answer shows as a closed form, a new message box or a re-enabled
// control. The box list in h grows through a test, so expected counts include the box from the
// first registration.
class AccountE2E : public LoginWindowE2E
{
  protected:
    void SetUp() override { startAndOpenLogin(); }

    // Presses "Daftar", fills the form as a player would and presses OK; the open form.
    QPointer<frmDaftar> registerFromLogin(const char* nick, const char* account)
    {
        emit login->pbDaftar->clicked();
        QPointer<frmDaftar> form = frmDaftar::of(h.ctx);
        if (!form)
            return form;
        QTest::keyClicks(form->txtNamaRek, "sari dewi");
        QTest::keyClicks(form->txtNoRek, account);
        QTest::keyClicks(form->txtNick, nick);
        QTest::keyClicks(form->txtHP, "081234567890");
        QTest::keyClicks(form->txtPass1, "Rahasia9");
        QTest::keyClicks(form->txtPass2, "Rahasia9");
        form->cmdOk_Click();
        return form;
    }
};

TEST_F(AccountE2E, RegisterFromLoginThenLogInWithTheNewAccount)
{
    QPointer<frmDaftar> form = registerFromLogin("sari7", "5550001234");
    // The QPointer turns null when the form is deleted, so an accepted registration is recognised
    // by the form going away; a refused one leaves it open, as the duplicate tests show.
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !form; }, 10000)) << "no registration answer";
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].style, 64) << h.boxes[0].text;
    EXPECT_TRUE(login->isEnabled());
    EXPECT_FALSE(h.ctx.g.RegistrationMode);

    // The password went out in lower case; the player types it as at registration.
    QTest::keyClicks(login->txtUserName, "sari7");
    QTest::keyClicks(login->txtPassword, "Rahasia9");
    emit login->pbLogin->clicked();
    // Either outcome ends the wait: Timer_HB starts on a login, or a second box joins the one from
    // the registration. The count checked next tells the two apart, so a refusal fails at once
    // with its text instead of running into the time-out.
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return h.ctx.temp().Timer_HB.isActive() || h.boxes.size() > 1; }, 10000))
        << "no login answer";
    ASSERT_EQ(h.boxes.size(), 1u) << h.boxes.back().text;
    EXPECT_EQ(h.ctx.g.UserName, "sari7");
}

TEST_F(AccountE2E, DuplicateNicknameIsRefusedWithTheFocusOnTheNickname)
{
    QPointer<frmDaftar> first = registerFromLogin("sari7", "5550001234");
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !first; }, 10000));
    // The capitals make this the same nickname only if case is ignored, and the account number
    // differs, so the nickname alone can cause the refusal.
    QPointer<frmDaftar> second = registerFromLogin("SARI7", "5550009999");
    ASSERT_TRUE(second);
    // The first box belongs to the successful registration, the second to the refusal. Waiting for
    // cmdOk as well delays the focus check until the form accepts input again.
    ASSERT_TRUE(
        ContextHarness::waitFor([&] { return h.boxes.size() == 2 && second->cmdOk->isEnabled(); }, 10000));
    EXPECT_EQ(h.boxes[1].style, 16) << h.boxes[1].text;
    EXPECT_EQ(second->focusWidget(), second->txtNick);
    EXPECT_TRUE(h.ctx.g.PendingRequest.empty()); // the request with the password is not kept
}

TEST_F(AccountE2E, DuplicateAccountNumberIsRefusedWithTheFocusOnTheNumber)
{
    QPointer<frmDaftar> first = registerFromLogin("sari7", "5550001234");
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !first; }, 10000));
    QPointer<frmDaftar> second = registerFromLogin("tono8", "5550001234");
    ASSERT_TRUE(second);
    ASSERT_TRUE(
        ContextHarness::waitFor([&] { return h.boxes.size() == 2 && second->cmdOk->isEnabled(); }, 10000));
    EXPECT_EQ(h.boxes[1].style, 16) << h.boxes[1].text;
    EXPECT_EQ(second->focusWidget(), second->txtNoRek);
}

TEST_F(AccountE2E, ResetRequestIsAnsweredAndLeavesThePasswordUnchanged)
{
    QPointer<frmDaftar> registration = registerFromLogin("sari7", "5550001234");
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !registration; }, 10000));

    QTest::mouseClick(login->Label1, Qt::LeftButton);
    frmLupaPass* reset = frmLupaPass::of(h.ctx);
    ASSERT_NE(reset, nullptr);
    // Kept so that the later comparison can tell the server's answer from the text the window
    // opened with.
    const QString notice = reset->Text1->toPlainText();
    QTest::keyClicks(reset->txtNamaRek, "sari dewi");
    QTest::keyClicks(reset->txtNoRek, "5550001234");
    reset->cmdOk_Click();
    // The wait relies on Frame1 being disabled by the time cmdOk_Click returns; were it still
    // enabled, the condition would hold before any answer came.
    ASSERT_TRUE(ContextHarness::waitFor([&] { return reset->Frame1->isEnabled(); }, 10000))
        << "no reset answer";
    EXPECT_NE(reset->Text1->toPlainText(), notice);
    EXPECT_FALSE(reset->cmdOk->isEnabled());
    // Still the registration's box alone: the answer to a reset appears in Text1 and not in a box.
    ASSERT_EQ(h.boxes.size(), 1u) << h.boxes.back().text;
    reset->close();
    EXPECT_FALSE(h.ctx.g.PasswordResetMode);

    QTest::keyClicks(login->txtUserName, "sari7");
    QTest::keyClicks(login->txtPassword, "Rahasia9");
    emit login->pbLogin->clicked();
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return h.ctx.temp().Timer_HB.isActive() || h.boxes.size() > 1; }, 10000));
    EXPECT_EQ(h.boxes.size(), 1u) << h.boxes.back().text;
}

TEST_F(AccountE2E, ChangedPasswordIsTheOneThatLogsInNext)
{
    QPointer<frmDaftar> registration = registerFromLogin("sari7", "5550001234");
    ASSERT_TRUE(ContextHarness::waitFor([&] { return !registration; }, 10000));
    QTest::keyClicks(login->txtUserName, "sari7");
    QTest::keyClicks(login->txtPassword, "Rahasia9");
    emit login->pbLogin->clicked();
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return h.ctx.temp().Timer_HB.isActive() || h.boxes.size() > 1; }, 10000));
    ASSERT_EQ(h.boxes.size(), 1u) << h.boxes.back().text;

    QMainWindow table; // stands in for the table window
    table.show();
    frmPassword* change = frmPassword::openWindow(h.ctx, h.ctx, &table);
    QTest::keyClicks(change->txtPassO, "Rahasia9");
    QTest::keyClicks(change->txtPassN, "Baru12");
    QTest::keyClicks(change->txtPassR, "Baru12");
    change->Command1_Click();
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] {
            // Success shows in the status bar, and the leading space is part of the text compared.
            // A second box would mean a refusal and ends the wait early.
            return change->statusbar1->text() == " Ganti password berhasil dilakukan" || h.boxes.size() > 1;
        },
        10000))
        << change->statusbar1->text().toStdString();
    EXPECT_EQ(h.boxes.size(), 1u) << h.boxes.back().text;

    // A second client logs in with the new password, in the case typed.
    QTemporaryDir otherLock;
    ContextHarness other;
    other.ctx.g.ServerHost = "127.0.0.1";
    other.ctx.g.ServerPort = server.port();
    auto* again = new frmLogin(other.ctx, {});
    other.ctx.adoptWindow(again);
    // Set before Form_Load, to give this client a lock file of its own while the first client is
    // still open.
    again->instanceLockPath = otherLock.filePath(QStringLiteral("kelvira.lock"));
    again->Form_Load();
    again->show();
    QTest::keyClicks(again->txtUserName, "sari7");
    QTest::keyClicks(again->txtPassword, "Baru12");
    emit again->pbLogin->clicked();
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return other.ctx.temp().Timer_HB.isActive() || !other.boxes.empty(); }, 10000));
    // The message after the check is evaluated only on failure, so front() is never called on an
    // empty list.
    EXPECT_TRUE(other.boxes.empty()) << other.boxes.front().text;
}
