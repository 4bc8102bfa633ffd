/*
 * Plays scripted server answers against the real login form and checks what each outcome leaves
 * behind: boxes, windows, timers, money figures and the next request sent. Most tests go through
 * answer(), which logs in and has the fake server reply with an "i:" text whose first field picks
 * the outcome: 0 refused, 2 admitted, 4 back at a table, 1 and 3 stopped. The reply may be handled
 * only after answer() has returned, so tests first wait for a visible effect, then check the rest.
 */
#include "LoginFixture.h"

#include "app/Catalogue.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "startup/PictureButton.h"
#include "table/LoginResult.h"
#include "table/TableGame.h"
#include "table/frmPlay.h"

#include "support/LogCapture.h"
#include "support/Markup.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

class LoginAnswer : public LoginFixture
{
  protected:
    // Logs in as "Budi" and lets the fake server answer the login request with answer.
    void answer(const std::string& text)
    {
        open();
        // The rule must stand before StartLogin, or the request could arrive with no answer ready.
        h.server.respond("i:", {text});
        login->txtUserName->setText(QStringLiteral("Budi"));
        login->txtPassword->setText(QStringLiteral("rahasia1"));
        login->StartLogin();
        ASSERT_TRUE(h.server.waitForClient());
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.server.received().empty(); }));
        // The name travels as typed, with its capital; the table label and the rejoin request in
        // later tests carry "budi". A failed ASSERT here leaves only this helper, and the test
        // body goes on.
        ASSERT_EQ(h.server.received().front().substr(0, 7), "i:Budi;");
    }
    // Looked up anew on each call, since the window does not exist until an answer opens it; null
    // until then.
    frmPlay* table() { return frmPlay::of(h.ctx); }
};

} // namespace

TEST_F(LoginAnswer, RefusedReturnsToInputWithTheServersText)
{
    answer("i:0;0;0;Username atau password salah");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.boxes.empty(); }));
    EXPECT_EQ(h.boxes[0].text, "Username atau password salah");
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_EQ(login->statusbar1->text(), QStringLiteral(" Username atau password salah"));
    EXPECT_TRUE(login->cmdOk->isEnabled());
    EXPECT_TRUE(login->cmdDaftar->isEnabled());
    EXPECT_TRUE(login->txtUserName->isEnabled());
    EXPECT_TRUE(login->txtPassword->isEnabled());
    EXPECT_EQ(login->pbLogin->look(), 0);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(table(), nullptr);
    EXPECT_TRUE(h.ctx.temp().Timer1.isActive()) << "the poll keeps running";
    EXPECT_NE(h.ctx.temp().Winsock1.state(), platform::SocketControl::State::Connected);
    EXPECT_FALSE(h.ctx.programEnded());

    // Logging in again opens a new connection and sends the request once more.
    FakeServer second;
    // The second login needs its own server and port, so a request seen there can only have come
    // over a new connection. The boxes still hold the name and password from the first try.
    second.respond("i:", {"i:0;0;0;"});
    h.ctx.g.ServerPort = second.port();
    login->StartLogin();
    ASSERT_TRUE(second.waitForClient());
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !second.received().empty(); }));
    EXPECT_EQ(second.received().front().substr(0, 7), "i:Budi;");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.boxes.size() == 2; }));
    EXPECT_EQ(h.boxes[1].text, ""); // an empty reason shows an empty box
    EXPECT_TRUE(login->cmdOk->isEnabled());
}

TEST_F(LoginAnswer, RefusalWithMarkupShowsItsOwnCharacters)
{
    // Must outlive the checks: the picture the text points to lies in its temporary folder, and
    // without the file a label that did take markup would draw no red square.
    const MarkupProbe markup;
    answer("i:0;0;0;" + markup.text());
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.boxes.empty(); }));
    EXPECT_EQ(login->statusbar1->text(), QLatin1Char(' ') + QString::fromStdString(markup.text()));
    EXPECT_FALSE(MarkupProbe::takesMarkup(login->statusbar1));
    EXPECT_FALSE(MarkupProbe::showsPicture(login->statusbar1));
}

TEST_F(LoginAnswer, AnnouncementWithMarkupRunsAsItsOwnCharacters)
{
    answer("i:2;0;12500;Selamat datang di Kelvira");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return table() && table()->isVisible(); }));
    const MarkupProbe markup;
    // Dispatched straight into the context, without the socket, once the table window is there to
    // show it. The timer's handler is then called by hand instead of waiting for it to fire.
    MessageHandler::Dispatch(h.ctx, "t:" + markup.text());
    h.ctx.table().announcements.TimerMuter_Timer();
    const auto* strip = table()->findChild<QLabel*>(QStringLiteral("picScroll"));
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(strip->text().indexOf(QStringLiteral("<IMG")), -1);
    EXPECT_FALSE(MarkupProbe::takesMarkup(strip));
}

TEST_F(LoginAnswer, AdmittedOpensTheTableWindowWithTheTotal)
{
    // The second field is the credit at a table, the third the balance: 0 and 12500 give the
    // label's total of 12,500.
    answer("i:2;0;12500;Selamat datang di Kelvira");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return table() && table()->isVisible(); }));
    EXPECT_EQ(h.ctx.g.Balance, 12500);
    EXPECT_EQ(h.ctx.g.TableCredit, 0);
    EXPECT_EQ(table()->lbluser->text(), QStringLiteral("budi [12,500\u00a2]"));
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(h.ctx.g.AnnouncementText, "Selamat datang di Kelvira");
    EXPECT_TRUE(table()->mnPilihMeja->isEnabled());
    EXPECT_FALSE(h.ctx.temp().Timer1.isActive());
    EXPECT_TRUE(h.ctx.temp().Timer_HB.isActive());
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_FALSE(h.ctx.programEnded());
}

TEST_F(LoginAnswer, TotalIsBalancePlusCreditGroupedByThousands)
{
    EXPECT_EQ(Global::userLabelText("budi", 0), QStringLiteral("budi [0\u00a2]"));
    EXPECT_EQ(Global::userLabelText("budi", 999), QStringLiteral("budi [999\u00a2]"));
    EXPECT_EQ(Global::userLabelText("budi", 1234567), QStringLiteral("budi [1,234,567\u00a2]"));
    // The grouping sign follows the default locale, which is shared by the whole process, so it is
    // set back to C afterwards.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    EXPECT_EQ(Global::userLabelText("budi", 1234567), QStringLiteral("budi [1.234.567\u00a2]"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(LoginAnswer, BackAtATableDividesTheCreditAndAsksToRejoin)
{
    // After the announcement come the table (57), the room (250) and four jackpots, stored from
    // index 1. The credit of 1000 becomes 1000 / 5 = 200, while the balance of 5000 is kept as
    // sent.
    answer("i:4;1000;5000;Pengumuman;57;250;20100;5000;2000;500;");
    // The rejoin request results from handling the answer, so its arrival also serves as the wait
    // for the checks below.
    ASSERT_TRUE(h.server.expect("b:57;budi"));
    ASSERT_NE(table(), nullptr);
    EXPECT_TRUE(table()->isVisible());
    EXPECT_EQ(table()->lbluser->text(), QStringLiteral("Sedang mengambil data meja..."));
    EXPECT_EQ(h.ctx.g.TableCredit, 200); // divisor 5 in room 250
    EXPECT_EQ(h.ctx.g.Balance, 5000);
    EXPECT_EQ(h.ctx.g.CurrentTableNo, 57);
    EXPECT_EQ(h.ctx.g.RoomValue, 250);
    EXPECT_EQ(h.ctx.game.CoinValue, "250");
    EXPECT_TRUE(h.ctx.game.Rejoining);
    EXPECT_EQ(h.ctx.game.Jackpot[1], 20100);
    EXPECT_EQ(h.ctx.game.Jackpot[2], 5000);
    EXPECT_EQ(h.ctx.game.Jackpot[3], 2000);
    EXPECT_EQ(h.ctx.game.Jackpot[4], 500);
    EXPECT_EQ(h.ctx.g.AnnouncementText, "Pengumuman");
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(h.ctx.temp().Timer1.isActive());
}

TEST_F(LoginAnswer, CreditOfSmallRoomsIsNotDivided)
{
    // Room 25 keeps the credit at 1000, where room 250 would make it 200. The announcement is left
    // empty here.
    answer("i:4;1000;5000;;400;25;100;100;100;100");
    ASSERT_TRUE(h.server.expect("b:400;budi"));
    EXPECT_EQ(h.ctx.g.TableCredit, 1000);
}

TEST_F(LoginAnswer, UnknownOutcomeOnlyStopsThePoll)
{
    answer("i:7;1;2;apa");
    // The stopped poll is the only effect to wait for; the 2 sent as balance must not be taken
    // over.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.ctx.temp().Timer1.isActive(); }));
    EXPECT_EQ(table(), nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(h.ctx.g.Balance, 0);
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_FALSE(h.ctx.programEnded());
}

TEST_F(LoginAnswer, StoppedShowsThePlainBoxAndEnds)
{
    for (const char* outcome : {"1", "3"}) {
        // Each outcome needs a context of its own, because the ended state, the boxes and the quit
        // count would carry over from the first. The lock file is named after the outcome, so the
        // two forms never compete for one lock.
        ClientHarness fresh;
        auto* form = new frmLogin(fresh.ctx);
        fresh.ctx.adoptWindow(form);
        form->instanceLockPath = lockDir.filePath(QString::fromLatin1(outcome));
        form->Form_Load();
        fresh.server.respond("i:", {std::string("i:") + outcome + ";0;0;Versi program sudah tidak berlaku"});
        form->txtUserName->setText(QStringLiteral("budi"));
        form->txtPassword->setText(QStringLiteral("rahasia1"));
        form->StartLogin();
        ASSERT_TRUE(ClientHarness::waitFor([&] { return fresh.ctx.programEnded(); })) << outcome;
        ASSERT_EQ(fresh.boxes.size(), 1u);
        EXPECT_EQ(fresh.boxes[0].text, "Versi program sudah tidak berlaku");
        EXPECT_EQ(fresh.boxes[0].title, "Kelvira");
        EXPECT_EQ(fresh.boxes[0].style, 16);
        EXPECT_EQ(fresh.boxes[0].owner, nullptr);
        EXPECT_EQ(fresh.quitCount, 1);
    }
}

TEST_F(LoginAnswer, FigureOutOfRangeEndsTheProgramQuietly)
{
    QTemporaryDir windows;
    const QString ini = windows.filePath(QStringLiteral("win32.ini"));
    {
        // The inner scope closes the empty file before the login starts; only its existence
        // matters, as the test expects it to be gone at the end.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set before the answer arrives, so that the program's end works on this temporary folder;
    // unset again because the environment is shared with later tests.
    qputenv("windir", windows.path().toLocal8Bit());
    LogCapture log;
    // Like the rejoin answer above, but with 40000 as first jackpot where 20100 was accepted. The
    // log must report one fault without repeating the figure.
    answer("i:4;1000;5000;;57;250;40000;5000;2000;500");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.ctx.programEnded(); }));
    qunsetenv("windir");
    ASSERT_EQ(log.of("kelvira.net.dispatch").size(), 1u) << "the fault is visible in the log";
    EXPECT_EQ(log.of("kelvira.net.dispatch")[0].find("40000"), std::string::npos);
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_TRUE(h.server.drain(200).empty()) << "no rejoin request";
}

TEST_F(LoginAnswer, AnswerWithoutALoginFormOrTableIsHandled)
{
    // The answer may arrive in any state; a bare context must not crash.
    ClientHarness bare;
    MessageHandler::OnLoginResult(bare.ctx, *msg::read<msg::LoginAnswer>("i:0;0;0;x"));
    ASSERT_EQ(bare.boxes.size(), 1u);
    // Reading the message still succeeds with "abc" as credit and 99999999999 as a jackpot; it is
    // the handler that fails on them and ends the program.
    MessageHandler::OnLoginResult(bare.ctx, *msg::read<msg::LoginAnswer>("i:4;abc;;;;;99999999999;;;"));
    EXPECT_TRUE(bare.ctx.programEnded());
}
