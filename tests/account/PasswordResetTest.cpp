// The password reset: its checks, its typing rules, the request over its own connection and
// the answers, and the way in from the login form.
#include "account/ResetRequest.h"
#include "account/frmLupaPass.h"
#include "app/AccountWays.h"
#include "app/Catalogue.h"
#include "net/Connection.h"
#include "startup/PictureButton.h"
#include "startup/frmLogin.h"
#include "support/ClientHarness.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using ResetRequest::Box;

TEST(ResetChecks, HolderFirstThenAccountNumber)
{
    struct Case
    {
        const char* holder;
        const char* account;
        const char* text; // empty: passes
        Box focus;
    };
    // The last row pins down what counts as empty: a holder of one blank passes, so the check does
    // not trim. The focus of a passing row is not compared, because the loop moves on before
    // reaching it.
    const Case cases[] = {
        {"", "", "Nama rekening harus diisi", Box::Holder},
        {"", "123", "Nama rekening harus diisi", Box::Holder},
        {"BUDI", "", "Nomor rekening harus diisi", Box::Account},
        {" ", "1", "", Box::Holder},
    };
    for (const Case& c : cases) {
        const auto failure =
            ResetRequest::check(QString::fromLatin1(c.holder), QString::fromLatin1(c.account));
        if (*c.text == '\0') {
            EXPECT_FALSE(failure) << c.holder;
            continue;
        }
        ASSERT_TRUE(failure) << c.holder << "/" << c.account;
        EXPECT_EQ(failure->text, c.text);
        EXPECT_EQ(failure->focus, c.focus);
    }
}

TEST(ResetNotice, FourLinesEachEndedByCrLf)
{
    // Splitting gives one piece more than there are separators. Four lines that each end in CR LF
    // therefore give five pieces, and the empty last piece proves that the fourth line is ended as
    // well.
    const QStringList lines = ResetRequest::Notice.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Dengan melakukan [reset password], ");
    EXPECT_EQ(lines[3], "terdaftar dan tidak bisa dibatalkan.");
    EXPECT_EQ(lines[4], "");
}

class ResetWindow : public ::testing::Test
{
  protected:
    ClientHarness h;
    QWidget login; // stands in for the login form
    frmLupaPass* form = nullptr;

    void SetUp() override
    {
        login.show();
        // Disabled by hand before the window opens, so that the tests which later find it enabled
        // see a real change made by the closing window.
        login.setEnabled(false);
        form = frmLupaPass::openWindow(h.ctx, h.ctx, &login);
    }

    void submit(const char* holder, const char* account)
    {
        form->txtNamaRek->setText(QString::fromLatin1(holder));
        form->txtNoRek->setText(QString::fromLatin1(account));
        form->cmdOk_Click();
    }
};

// The window ends a small margin under its lowest control, "Sedang proses" included.
TEST_F(ResetWindow, NoEmptyBandUnderTheButtons)
{
    int lowest = 0;
    // Direct children only, because geometry() is relative to the parent: a box inside the frame
    // would report its position in the frame and could not be compared with the form's height.
    for (QWidget* child : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != form->statusbar) // the status line lies below the visible area by design
            lowest = std::max(lowest, child->geometry().bottom());
    // QRect::bottom() is top + height - 1. A control at 300 with height 20 ends at 319, so a form
    // of height 335 just passes with 16 and one of 336 fails.
    EXPECT_LE(form->height() - lowest, 16);
    EXPECT_LE(form->lblWait->geometry().bottom(), form->height());
}

TEST_F(ResetWindow, TypedAndPastedTextKeepsToTheRulesWithHolderInCapitals)
{
    EXPECT_TRUE(h.ctx.g.PasswordResetMode);
    // Each key is judged by itself: "1" and ";" are dropped and the typing goes on after them. The
    // insert() below is judged as one piece, so a single digit there costs the whole text.
    QTest::keyClicks(form->txtNamaRek, "budi s/1;x");
    EXPECT_EQ(form->txtNamaRek->text(), "BUDI S/X");
    form->txtNamaRek->clear();
    form->txtNamaRek->insert("ani 2"); // refused whole
    EXPECT_EQ(form->txtNamaRek->text(), "");
    form->txtNamaRek->insert("ani w");
    EXPECT_EQ(form->txtNamaRek->text(), "ANI W");
    QTest::keyClicks(form->txtNoRek, "12a 3-");
    EXPECT_EQ(form->txtNoRek->text(), "123");
    // QPlainTextEdit returns its lines separated by "\n", whatever was set. The expected text is
    // converted on a copy, since replace() changes the string it is called on.
    EXPECT_EQ(form->Text1->toPlainText(), QString(ResetRequest::Notice).replace("\r\n", "\n"));
}

TEST_F(ResetWindow, EmptyHolderIsNamedFirstAndNothingIsSent)
{
    submit("", "");
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Nama rekening harus diisi");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(form->focusWidget(), form->txtNamaRek);
    EXPECT_TRUE(form->cmdOk->isEnabled());
    // The fixture never connects, so a client at the server could come only from the submit. Its
    // absence shows that the check stops the request before a connection is opened.
    EXPECT_FALSE(h.server.hasClient());
}

TEST_F(ResetWindow, DoneAnswerReplacesTheNoticeAndOkStaysDisabled)
{
    h.server.respond("rx:", {"rx:1;Permintaan reset dicatat"});
    submit(" BUDI ", "0123");
    // These three describe the time between the click and the answer, so they must stand before
    // waitFor, which lets the answer come in.
    EXPECT_FALSE(form->cmdOk->isEnabled());
    EXPECT_FALSE(form->Frame1->isEnabled());
    EXPECT_FALSE(form->lblWait->isHidden());
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->lblWait->isHidden(); }));
    EXPECT_EQ(h.server.received(), std::vector<std::string>{"rx: BUDI ;0123"}); // not trimmed
    EXPECT_EQ(form->Text1->toPlainText(), "Permintaan reset dicatat");
    EXPECT_TRUE(form->Frame1->isEnabled());
    // The frame is released but the button is not: after an answer, this window offers no second
    // request by its OK button.
    EXPECT_FALSE(form->cmdOk->isEnabled());
    EXPECT_NE(h.ctx.temp().Winsock1.state(), platform::SocketControl::State::Connected);
    EXPECT_TRUE(h.boxes.empty());
}

TEST_F(ResetWindow, RefusedAnswerShowsTheServerTextInAWarningBox)
{
    // The tags are there to show that the server's text reaches the box character for character,
    // neither stripped nor escaped.
    h.server.respond("rx:", {"rx:2;Data tidak <b>cocok</b>"});
    submit("BUDI", "1");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.boxes.empty(); }));
    EXPECT_EQ(h.boxes[0].text, "Data tidak <b>cocok</b>");
    EXPECT_EQ(h.boxes[0].style, 48);
    EXPECT_EQ(h.boxes[0].title, "Kelvira");
    EXPECT_NE(form->Text1->toPlainText(), "Data tidak <b>cocok</b>");
    EXPECT_FALSE(form->cmdOk->isEnabled());
}

TEST_F(ResetWindow, NoServerReachableClosesTheFormAndEndsResetMode)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Listening and closing again yields a port on which nobody answers. The number has to be read
    // before close(), since serverPort() returns 0 once the server no longer listens.
    h.ctx.g.ServerPort = closed.serverPort();
    closed.close();
    // The window may be hidden or already deleted by the time the wait looks at it. QPointer turns
    // null on deletion, so the condition covers both without touching a dead object.
    QPointer<frmLupaPass> watched = form;
    submit("BUDI", "1");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !watched || !watched->isVisible(); }));
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda");
    EXPECT_FALSE(h.ctx.g.PasswordResetMode);
    EXPECT_TRUE(login.isEnabled());
}

TEST_F(ResetWindow, AnswerWithNoWindowOpenIsIgnored)
{
    form->close();
    EXPECT_TRUE(login.isEnabled());
    // Deferred deletions are not flushed after the close, so the window may still exist as an
    // object here. The bare "rx" adds the case of an answer without any fields.
    MessageHandler::Dispatch(h.ctx, "rx:2;x");
    MessageHandler::Dispatch(h.ctx, "rx");
    EXPECT_TRUE(h.boxes.empty());
}

TEST(ResetFromLogin, LabelOpensItAndClosingItLeavesTheNextLoginALogin)
{
    // Declared before the harness and so destroyed after it: the folder with the lock file
    // outlives everything the harness holds.
    QTemporaryDir lockDir;
    ClientHarness h;
    auto* login = new frmLogin(h.ctx, {});
    h.ctx.adoptWindow(login);
    login->instanceLockPath = lockDir.filePath(QStringLiteral("kelvira.lock"));
    app::wireLoginForm(h.ctx, *login);
    login->Form_Load();
    login->show();

    QTest::mouseClick(login->Label1, Qt::LeftButton);
    frmLupaPass* form = frmLupaPass::of(h.ctx);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(login->isEnabled());
    EXPECT_EQ(form->parentWidget(), login);
    form->close();
    EXPECT_TRUE(login->isEnabled());
    EXPECT_FALSE(h.ctx.g.PasswordResetMode);

    QTest::keyClicks(login->txtUserName, "budi");
    QTest::keyClicks(login->txtPassword, "abc123");
    emit login->pbLogin->clicked();
    const std::string sent = h.server.nextReceived();
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // A first message starting with "i:" instead of "rx:" shows that no reset mode was left
    // behind.
    EXPECT_EQ(sent.rfind("i:", 0), 0u) << sent;
}
