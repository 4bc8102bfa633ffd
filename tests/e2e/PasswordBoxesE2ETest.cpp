// Every box that takes a password holds the longest password the server accepts, and a
// player with such a password logs in and withdraws with it, typed as a player types.
#include "LoginWindowE2E.h"
#include "account/frmBank.h"
#include "account/frmBankTeman.h"
#include "account/frmDaftar.h"
#include "account/frmPassword.h"
#include "app/AccountWays.h"
#include "app/BankWays.h"
#include "proto/VeskEncrypt.h"
#include "startup/frmLogin.h"
#include "store/Accounts.h"
#include "support/ContextHarness.h"
#include "support/ServerProcess.h"
#include "table/frmPlay.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The longest new password the server's rule takes.
int longestServerPassword()
{
    // Tries the server's rule itself for lengths 1 to 64 and keeps the last length accepted, so a
    // refused short length does not end the search. The candidates hold a letter and a digit: n =
    // 6 tries "a1bbbb". For n = 1 the string is still "a1", two characters, because the padding
    // cannot go below zero. The result is 0 when no length is accepted.
    int longest = 0;
    for (int n = 1; n <= 64; ++n)
        if (store::validNewPassword("a1" + std::string(static_cast<size_t>(std::max(0, n - 2)), 'b')))
            longest = n;
    return longest;
}

// Nineteen characters. The typing check shows a cut only while the limit is below 19; from there
// on, left(longest) is the whole string.
const QString Typed = QStringLiteral("abcdef1234567890xyz");

} // namespace

class PasswordBoxesE2E : public LoginWindowE2E
{
  protected:
    const QString password = QStringLiteral("rahasia12345"); // twelve characters

    void SetUp() override
    {
        // The account has to exist before startAndOpenLogin() starts the server.
        ASSERT_TRUE(server.addUser("budi", password, 100000)) << server.output().toStdString();
        // Queued before the login window opens, so it is in place when a login brings up the table
        // window whose bank menu the withdrawal test uses.
        h.ctx.tableWindowWiring.emplace_back([this](frmPlay& window) { app::wireBankMenus(h.ctx, window); });
        startAndOpenLogin();
    }
};

TEST_F(PasswordBoxesE2E, EveryPasswordBoxHoldsTheLongestTheServerTakes)
{
    const int longest = longestServerPassword();
    // A rule that refused every candidate would give 0, and the comparisons below would then mean
    // nothing.
    ASSERT_GE(longest, 6);
    // A plain window stands in as owner of the password and bank windows, so this test needs no
    // login.
    QMainWindow table;
    table.show();
    struct Case
    {
        const char* window;
        // A callback, so each window is created only when its turn comes in the loop.
        std::function<QWidget*()> open;
        std::vector<const char*> boxes;
    };
    const Case cases[] = {
        {"login", [&]() -> QWidget* { return login; }, {"txtPassword"}},
        {"registration",
         [&]() -> QWidget* { return frmDaftar::openWindow(h.ctx, h.ctx, login); },
         {"txtPass1", "txtPass2"}},
        {"password change",
         [&]() -> QWidget* { return frmPassword::openWindow(h.ctx, h.ctx, &table); },
         {"txtPassO", "txtPassN", "txtPassR"}},
        {"withdrawal",
         [&]() -> QWidget* { return frmBank::openWindow(h.ctx, h.ctx, &table); },
         {"txtPassword"}},
        {"transfer",
         [&]() -> QWidget* { return frmBankTeman::openWindow(h.ctx, h.ctx, &table); },
         {"txtPassword"}},
    };
    for (const Case& c : cases) {
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr) << c.window;
        for (const char* name : c.boxes) {
            auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << c.window << " " << name;
            EXPECT_EQ(box->maxLength(), longest) << c.window << " " << name;
            // A bank window waits for its history with its boxes disabled.
            for (QWidget* w = box; w; w = w->parentWidget())
                w->setEnabled(true);
            // Starts from an empty box so that only typed keys count. With a limit of 12 the box
            // would end up holding "abcdef123456".
            box->clear();
            QTest::keyClicks(box, Typed);
            EXPECT_EQ(box->text(), Typed.left(longest)) << c.window << " " << name;
        }
        // The login window belongs to the context and is still the owner for the registration
        // case, so only the windows opened here are deleted.
        if (window != login)
            delete window;
        // The next case starts with both owner windows enabled, whatever state the last window
        // left them in.
        table.setEnabled(true);
        login->setEnabled(true);
    }
}

TEST_F(PasswordBoxesE2E, ATwelveCharacterPasswordLogsInAndWithdraws)
{
    QTest::keyClicks(login->txtUserName, "budi");
    QTest::keyClicks(login->txtPassword, password);
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
    // Ends on either outcome, so a refused login fails at once with the text of its box instead of
    // running into the timeout. Once no box is found, the table window must exist and the
    // dereference below holds.
    ASSERT_TRUE(ContextHarness::waitFor([&] { return frmPlay::of(h.ctx) || !h.boxes.empty(); }, 10000))
        << "no login answer";
    ASSERT_TRUE(h.boxes.empty()) << h.boxes[0].text;
    frmPlay& play = *frmPlay::of(h.ctx);

    play.mnBankTarik->trigger();
    auto* withdrawal = qobject_cast<frmBank*>(BankWindow::of(h.ctx));
    ASSERT_NE(withdrawal, nullptr);
    // Keys sent to a disabled box are lost, so typing waits until the frame is enabled.
    ASSERT_TRUE(ContextHarness::waitFor([&] { return withdrawal->Frame1->isEnabled(); }, 10000));
    // The answer must be in the queue before the Return key on the amount below.
    h.boxAnswers.push_back(6); // Yes, withdraw
    QTest::keyClicks(withdrawal->txtPassword, password);
    QTest::keyClick(withdrawal->txtPassword, Qt::Key_Return);
    QTest::keyClicks(withdrawal->txtNilai, "20000");
    QTest::keyClick(withdrawal->txtNilai, Qt::Key_Return);
    // 100000 at the start less 20000 withdrawn leaves 80000. This is the client's own balance; on
    // a timeout the last box shown explains the failure.
    ASSERT_TRUE(ContextHarness::waitFor([&] { return h.ctx.g.Balance == 80000; }, 10000))
        << (h.boxes.empty() ? std::string("no answer") : h.boxes.back().text);
}
