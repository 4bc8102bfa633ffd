// The bank windows over the table window against the scripted server: the history, the
// withdrawal and the transfer with every outcome, the balance notice at any time, the deposit
// confirmation and the bonus credit.
#include "account/frmBank.h"
#include "account/frmBankTeman.h"
#include "account/frmKonfirmDepo.h"
#include "account/frmPoin.h"
#include "app/BankWays.h"
#include "app/Catalogue.h"
#include "support/ClientHarness.h"
#include "table/frmPlay.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A successful answer to "o:": code 1, the account number, one more field, then the rows in the
// form BankHistory::walk() reads. The second row is a red withdrawal.
const std::string History =
    "o:1;5550001234;0;2018-03-14 10:05:00|DEP|budi|150000|#2018-03-15 09:00:00|wdr0|budi|"
    "25000|#";

} // namespace

class BankWindows : public ::testing::Test
{
  protected:
    ClientHarness h;
    frmPlay* play = nullptr;

    void SetUp() override
    {
        // The expected texts group with ",", so the default locale is pinned before the windows
        // are made.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A fatal failure in SetUp keeps the test body from running, so play is never used while
        // still null.
        ASSERT_TRUE(h.connect());
        h.ctx.g.UserName = "budi";
        // The outcome tests compare against this starting balance, so changing it means changing
        // their expected values.
        h.ctx.g.Balance = 125000;
        play = &frmPlay::get(h.ctx);
        // The tests open the windows through the menu items, which therefore have to be wired
        // first.
        app::wireBankMenus(h.ctx, *play);
        play->setGeometry(100, 100, 800, 600);
        play->show();
    }

    // The default locale is global to the process; it is set to C so that later tests don't group
    // with this fixture's separator.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Opens a window through its menu item and waits until the history has enabled it. Returns
    // null if the window is of another type or isn't ready in time, so callers must check before
    // using it.
    template <typename Form> Form* openWithHistory(QAction* item)
    {
        // Scripted before the trigger, since opening the window already sends the request.
        h.server.respond("o:", {History});
        item->trigger();
        auto* form = qobject_cast<Form*>(BankWindow::of(h.ctx));
        if (form && !ClientHarness::waitFor([&] { return form->Frame1->isEnabled(); }))
            return nullptr;
        return form;
    }

    // Carries out deletions queued with deleteLater() right away, so that a test can see whether a
    // closed window is really gone.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(BankWindows, WithdrawalWindowWaitsForTheHistoryThenFillsTheGrid)
{
    // No answer is scripted here, so the window can be examined while it is still waiting.
    play->mnBankTarik->trigger();
    frmBank* form = qobject_cast<frmBank*>(BankWindow::of(h.ctx));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Tarik (Cancel) Deposit Anda");
    // The table window stays disabled as long as a bank window is open and is enabled again on
    // closing, as the end of the test shows.
    EXPECT_FALSE(play->isEnabled());
    // Centred across the table window: half the difference in width is added to its left edge.
    EXPECT_EQ(form->x(), play->geometry().left() + (play->width() - form->width()) / 2);
    EXPECT_FALSE(form->Frame1->isEnabled());
    EXPECT_TRUE(form->lblWait->isVisible());
    EXPECT_EQ(h.server.nextReceived(), "o:");

    // The server cannot fetch the history: the window keeps waiting.
    h.server.send("o:0;;;");
    // The failure is told in a box but the window isn't closed, so a later good answer can still
    // fill it.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.boxes.empty(); }));
    EXPECT_EQ(h.boxes[0].text, "Data transaksi bank gagal ditarik!");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_FALSE(form->Frame1->isEnabled());

    h.server.send(History);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Frame1->isEnabled(); }));
    EXPECT_FALSE(form->lblWait->isVisible());
    EXPECT_EQ(form->txtAccount->text(), "5550001234");
    // The balance comes from the client's own figure, not from the history, and is shown without
    // grouping.
    EXPECT_EQ(form->txtSaldo->text(), "125000");
    ASSERT_EQ(form->gridBank->rowCount(), 2);
    // The grid counts from 0, where walk() counts rows and columns from 1.
    const char* first[] = {"14-03 10:05", "Deposit", "budi", "150,000"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(form->gridBank->item(0, c)->text(), first[c]);
    EXPECT_EQ(form->gridBank->item(1, 1)->foreground().color(), QColor(255, 0, 0));
    // Focus starts in the password box, the first one the player has to fill.
    EXPECT_EQ(form->focusWidget(), form->txtPassword);

    form->close();
    EXPECT_TRUE(play->isEnabled());
}

// Every text of the history shows whole: a billion, a twenty-letter name, the longest kind;
// no column runs under the scroll bar and no sideways scroll bar is needed.
TEST_F(BankWindows, HistoryCellsShowWholeInBothWindows)
{
    // The worst cases for width: twenty of the widest letters, a ten-digit amount up to the
    // largest signed 32-bit value, and the long "Transfer Dari" kind.
    const std::string wide = "o:1;5550001234;0;2018-03-14 10:05:00|TR FR|WWWWWWWWWWWWWWWWWWWW|1000000000|#"
                             "2018-03-15 09:00:00|wdr0|MMMMMMMMMMMMMMMMMMMM|2147483647|#";
    // Scripted once, yet it answers both windows the loop opens.
    h.server.respond("o:", {wide});
    for (QAction* item : {play->mnBankTarik, play->mnBankTeman}) {
        item->trigger();
        BankWindow* form = BankWindow::of(h.ctx);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Frame1->isEnabled(); }));
        QTableWidget* grid = form->gridBank;
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        const QFontMetrics metrics = grid->fontMetrics();
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < 4; ++c) {
                const QRect cell = grid->visualRect(grid->model()->index(r, c));
                const QString text = grid->item(r, c)->text();
                // The cell must leave at least 6 pixels beyond the text, so a text 100 wide needs
                // a cell of 106 or more.
                EXPECT_LE(metrics.horizontalAdvance(text) + 6, cell.width()) << text.toStdString();
                // The viewport excludes the vertical scroll bar, so a cell that ends inside it
                // isn't covered.
                EXPECT_LE(cell.right(), grid->viewport()->width()) << text.toStdString();
            }
        // Each geometry is relative to its parent: the grid has to fit in the frame, and the frame
        // in the window.
        EXPECT_LE(grid->geometry().right(), form->Frame1->width());
        EXPECT_LE(form->Frame1->geometry().right(), form->width());
        form->close();
        // Clears the closed window away before the next item is triggered.
        settle();
    }
}

TEST_F(BankWindows, EmptyHistoryStillReadiesTheWindow)
{
    // Code 1 with nothing after the last ";" is a valid history without rows, not a failure.
    h.server.respond("o:", {"o:1;5550001234;0;"});
    play->mnBankTarik->trigger();
    BankWindow* form = BankWindow::of(h.ctx);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->Frame1->isEnabled(); }));
    EXPECT_EQ(form->gridBank->rowCount(), 0);
}

TEST_F(BankWindows, WithdrawalCheckFailsBeforeAnythingIsSent)
{
    frmBank* form = openWithHistory<frmBank>(play->mnBankTarik);
    ASSERT_NE(form, nullptr);
    // Key events pass through the boxes' typing rules, which is why this test types instead of
    // calling setText().
    QTest::keyClicks(form->txtPassword, "rahasia1");
    QTest::keyClick(form->txtPassword, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->txtNilai);
    // The letters are dropped one by one as they are typed. The 1500 left over is a valid number
    // but no multiple of 1000.
    QTest::keyClicks(form->txtNilai, "1x5y00");
    EXPECT_EQ(form->txtNilai->text(), "1500");
    // Return in the last box acts like the OK button.
    QTest::keyClick(form->txtNilai, Qt::Key_Return);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Jumlah transfer harus nominal 1000");
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(form->focusWidget(), form->txtNilai);
    // Waits a little for stray requests; an immediate look could miss one still on its way.
    EXPECT_TRUE(h.server.drain(200).empty());
}

TEST_F(BankWindows, WithdrawalAnsweredNoSendsNothing)
{
    frmBank* form = openWithHistory<frmBank>(play->mnBankTarik);
    ASSERT_NE(form, nullptr);
    form->txtPassword->setText(QStringLiteral("rahasia1"));
    form->txtNilai->setText(QStringLiteral("25000"));
    // Answers are queued before the click because the question is asked inside it. 7 stands for
    // No.
    h.boxAnswers.push_back(7);
    form->cmdOK_Click();
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Anda yakin untuk tarik deposit sebesar 25,000c ?");
    EXPECT_EQ(h.boxes[0].style, 36);
    EXPECT_EQ(h.boxes[0].title, "Konfirmasi");
    // After a No the button stays usable, so the player can change the amount or ask again.
    EXPECT_TRUE(form->cmdOK->isEnabled());
    EXPECT_TRUE(h.server.drain(200).empty());
}

// One answer from the server and what must follow. The word picks the window: "q" is the transfer,
// anything else the withdrawal.
struct Outcome
{
    const char* word;
    const char* answer;
    bool closes;
    const char* text;
    const char* title;
    int32_t balance; // Balance after the answer (it starts at 125000)
};

// Combines the fixture's windows with parameters, so each case starts from a fresh connection and
// balance.
class BankOutcomes : public BankWindows, public ::testing::WithParamInterface<Outcome>
{
};

TEST_P(BankOutcomes, AnswerShowsItsTextAndLeavesTheWindowAsItSays)
{
    const Outcome& o = GetParam();
    const bool transfer = std::string(o.word) == "q";
    BankWindow* form = transfer ? static_cast<BankWindow*>(openWithHistory<frmBankTeman>(play->mnBankTeman))
                                : openWithHistory<frmBank>(play->mnBankTarik);
    ASSERT_NE(form, nullptr);
    // A window that closes may be deleted by settle(). The QPointer then turns null, while form
    // itself would dangle.
    QPointer<BankWindow> alive = form;
    form->txtPassword->setText(QStringLiteral("rahasia1"));
    // Only the transfer window has the mobile and recipient boxes.
    if (auto* t = qobject_cast<frmBankTeman*>(form)) {
        t->txtHP->setText(QStringLiteral("0812"));
        t->txtNick->setText(QStringLiteral("ani"));
    }
    form->txtNilai->setText(QStringLiteral("5000"));
    h.server.respond(transfer ? "q:" : "p:", {o.answer});
    // 6 stands for Yes, so the request goes out.
    h.boxAnswers.push_back(6);
    form->cmdOK_Click();
    // While the answer is outstanding the button is off and the waiting label shows, so the same
    // request can't be sent twice.
    EXPECT_FALSE(form->cmdOK->isEnabled());
    EXPECT_TRUE(form->lblWait->isVisible());
    // Box 0 is the question and box 1 the outcome.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.boxes.size() == 2; }));
    EXPECT_EQ(h.server.received().back(), transfer ? "q:ani;5000;rahasia1;0812" : "p:5000;rahasia1");
    EXPECT_EQ(h.boxes[1].text, o.text);
    EXPECT_EQ(h.boxes[1].title, o.title);
    // The third character of the answer is its code: "p:1;..." gives "1" and style 64, any other
    // code style 16.
    EXPECT_EQ(h.boxes[1].style, std::string(o.answer).substr(2, 1) == "1" ? 64 : 16);
    EXPECT_EQ(h.ctx.g.Balance, o.balance);
    settle();
    if (o.closes) {
        // Either hidden or already deleted counts as closed.
        EXPECT_TRUE(!alive || !alive->isVisible());
        EXPECT_TRUE(play->isEnabled());
        return;
    }
    ASSERT_TRUE(alive && alive->isVisible());
    EXPECT_TRUE(form->Frame1->isEnabled());
    EXPECT_FALSE(form->lblWait->isVisible());
    EXPECT_TRUE(form->cmdOK->isEnabled()) << "the player may correct and try again";
    // The balance box must follow the client's balance, including the cases in which the answer
    // changed it.
    EXPECT_EQ(form->txtSaldo->text().toInt(), o.balance);
    EXPECT_FALSE(play->isEnabled());
}

// Code 1 closes the window, takes over the balance and shows a fixed text. Code 2 has its own text
// too, so the "x" sent along doesn't appear. Codes 3 and 4 show the server's text. Code 3 leaves
// the balance alone, as the 999 in "p:3;999" shows, while code 4 takes over the one it carries,
// here 3000 or 4000.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, BankOutcomes,
    ::testing::Values(Outcome{"p", "p:1;120000;ok", true,
                              "Tarik deposit berhasil\r\nSaldo sekarang = 120,000c", "Info Tarik Deposit",
                              120000},
                      Outcome{"p", "p:2;125000;x", false, "Password salah", "Error", 125000},
                      Outcome{"p", "p:3;999;Penarikan ditolak", false, "Penarikan ditolak", "Error", 125000},
                      Outcome{"p", "p:4;3000;Saldo tidak cukup", false, "Saldo tidak cukup", "Error", 3000},
                      Outcome{"q", "q:1;0;ok", true,
                              "Transfer deposit antar pemain berhasil\r\nSaldo sekarang = 0c",
                              "Info Transfer Deposit", 0},
                      Outcome{"q", "q:2;125000;x", false, "Password salah", "Error", 125000},
                      Outcome{"q", "q:3;125000;Penerima tidak ditemukan", false, "Penerima tidak ditemukan",
                              "Error", 125000},
                      Outcome{"q", "q:4;4000;Saldo tidak cukup", false, "Saldo tidak cukup", "Error", 4000}));

TEST_F(BankWindows, TransferEnterChainAndRecipientAsTyped)
{
    frmBankTeman* form = openWithHistory<frmBankTeman>(play->mnBankTeman);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Transfer Deposit Antar Pemain");
    EXPECT_EQ(form->txtAccount->text(), "budi");
    EXPECT_EQ(form->gridBank->rowCount(), 2);

    QTest::keyClicks(form->txtPassword, "rahasia1");
    QTest::keyClick(form->txtPassword, Qt::Key_Return);
    // Typing into whichever box has the focus proves the chain: each Return must have moved on
    // from password to mobile, recipient and amount, or the text would land in the wrong box.
    QTest::keyClicks(form->focusWidget(), "0812a34");
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    // "_" and ";" are refused while typing. The leading space stays in the box and is trimmed only
    // in the question and the request.
    QTest::keyClicks(form->focusWidget(), " Ani_ Dua;");
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    QTest::keyClicks(form->focusWidget(), "1500");
    EXPECT_EQ(form->txtHP->text(), "081234");
    EXPECT_EQ(form->txtNick->text(), " Ani Dua");
    EXPECT_EQ(form->focusWidget(), form->txtNilai);
    h.server.respond("q:", {"q:1;123500;ok"});
    h.boxAnswers.push_back(6);
    QTest::keyClick(form->txtNilai, Qt::Key_Return);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return h.boxes.size() == 2; }));
    EXPECT_EQ(h.boxes[0].text, "Anda yakin ingin melakukan transfer sebesar 1,500c ke Ani Dua ?");
    EXPECT_EQ(h.server.received().back(), "q:Ani Dua;1500;rahasia1;081234");

    // A paste into the mobile box is sent as it is; one with ";" (which would split the request) is refused.
    frmBankTeman* again = openWithHistory<frmBankTeman>(play->mnBankTeman);
    ASSERT_NE(again, nullptr);
    // insert() stands in for a paste, which doesn't pass through the key rules, so the hyphen and
    // space get in.
    again->txtHP->insert(QStringLiteral("0812-34 56"));
    again->txtHP->insert(QStringLiteral(";x"));
    // The second paste is refused as a whole; its "x" isn't kept either.
    EXPECT_EQ(again->txtHP->text(), "0812-34 56");
}

TEST_F(BankWindows, AnswerForTheOtherKindOfWindowLeavesTheOpenOneAlone)
{
    frmBankTeman* form = openWithHistory<frmBankTeman>(play->mnBankTeman);
    ASSERT_NE(form, nullptr);
    // Handed straight to the dispatcher, a withdrawal answer arrives while the transfer window is
    // open. It still shows its box and sets the balance, but only a window of its own kind would
    // be closed.
    MessageHandler::Dispatch(h.ctx, "p:1;99000;ok");
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].title, "Info Tarik Deposit");
    EXPECT_EQ(h.ctx.g.Balance, 99000);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(BankWindows, BankAnswersWithNoWindowSinceStartStillTell)
{
    // With no window to fill, the history is dropped without a box, which is why only two boxes
    // are counted below.
    MessageHandler::Dispatch(h.ctx, "o:1;5550001234;0;2018-03-14 10:05:00|DEP|budi|150000|#");
    MessageHandler::Dispatch(h.ctx, "q:4;7000;Saldo tidak cukup");
    // The empty last field gives the title "Info". Only the appended balance is grouped; the
    // figure within the server's text stays as sent.
    MessageHandler::Dispatch(h.ctx, "r:@Deposit sebesar 50000c sudah masuk;57000;");
    ASSERT_EQ(h.boxes.size(), 2u);
    EXPECT_EQ(h.boxes[0].text, "Saldo tidak cukup");
    EXPECT_EQ(h.boxes[1].text, "Deposit sebesar 50000c sudah masuk\r\nSaldo sekarang = 57,000c");
    EXPECT_EQ(h.boxes[1].title, "Info");
    EXPECT_EQ(h.boxes[1].style, 64);
    // Both later answers set the balance, 7000 and then 57000, so the last one stands.
    EXPECT_EQ(h.ctx.g.Balance, 57000);
}

TEST_F(BankWindows, BalanceNoticeLeavesAnOpenWindowsBalanceBox)
{
    frmBank* form = openWithHistory<frmBank>(play->mnBankTarik);
    ASSERT_NE(form, nullptr);
    h.server.send("r:Anda menerima transfer 500c dari ani;125500;Transfer Masuk");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.boxes.empty(); }));
    EXPECT_EQ(h.boxes[0].title, "Transfer Masuk");
    EXPECT_EQ(h.ctx.g.Balance, 125500);
    // The open window keeps showing the balance it had on opening, although the client's own
    // figure has moved on.
    EXPECT_EQ(form->txtSaldo->text(), "125000");
}

TEST_F(BankWindows, DepositAccountArrivesBeforeTheWindowOpens)
{
    // Fields are bank, holder and number. The answer creates the window without showing it, so the
    // details are there when the player opens it.
    MessageHandler::Dispatch(h.ctx, "rdp:BCA;PT KELVIRA;1234567890");
    frmKonfirmDepo* form = frmKonfirmDepo::of(h.ctx);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->txtNomorRek->text(), "1234567890 (BCA)");
    EXPECT_EQ(form->txtNamaRek->text(), "PT KELVIRA");
    // A second answer updates the same window. Without a bank name the parentheses are left out as
    // well.
    MessageHandler::Dispatch(h.ctx, "rdp:;PT KELVIRA;1234567890");
    EXPECT_EQ(form->txtNomorRek->text(), "1234567890");

    play->mnKonfirmDepo->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(play->isEnabled());
    // The menu item shows the existing window instead of making another, or the account details
    // would be lost.
    EXPECT_EQ(frmKonfirmDepo::of(h.ctx), form);

    // A check fails in a plain box; No keeps the window with the amount.
    QTest::keyClicks(form->txtJumlah, "4a9999");
    // The "a" was refused while typing, so Return submits 49999, one below the minimum.
    QTest::keyClick(form->txtJumlah, Qt::Key_Return);
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Jumlah deposit minimal 50 Ribu");
    // Failed checks here use style 64 and the program's title, unlike the "Error" boxes of the
    // other bank windows.
    EXPECT_EQ(h.boxes[0].style, 64);
    EXPECT_EQ(h.boxes[0].title, "Kelvira");
    form->txtJumlah->setText(QStringLiteral("1250000"));
    h.boxAnswers.push_back(7);
    form->cmdOk_Click();
    EXPECT_EQ(h.boxes[1].text, "Kirim konfirmasi deposit sebesar IDR 1,250,000 ?");
    EXPECT_EQ(h.boxes[1].title, "KONFIRMASI DEPOSIT");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->txtJumlah->text(), "1250000");

    // No answer is queued this time, and the question then counts as agreed to.
    form->cmdOk_Click();
    EXPECT_EQ(h.server.nextReceived(), "kdp:1250000");
    // The window closes once the request is sent, without waiting for the server's answer; that
    // arrives in a box of its own.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(play->isEnabled());

    // Opened again: the same account, an empty amount; the close box only hides it.
    play->mnKonfirmDepo->trigger();
    EXPECT_EQ(form->txtNomorRek->text(), "1234567890");
    // The amount is cleared on reopening, so an earlier deposit isn't sent again by accident.
    EXPECT_EQ(form->txtJumlah->text(), "");
    form->close();
    settle();
    // Even after pending deletions have run the same window is still there, so closing only hid
    // it.
    EXPECT_EQ(frmKonfirmDepo::of(h.ctx), form);
    EXPECT_TRUE(play->isEnabled());
}

TEST_F(BankWindows, DepositAnswerStyleByCode)
{
    // Code 0 gives style 16 and code 2 style 48; code 1 and the unknown 9 both give 64.
    const std::pair<const char*, int> cases[] = {
        {"kdp:0;ditolak", 16}, {"kdp:2;tunggu", 48}, {"kdp:1;diterima", 64}, {"kdp:9;lain", 64}};
    for (const auto& [text, style] : cases) {
        // Cleared on each pass so that the count below covers this answer alone.
        h.boxes.clear();
        MessageHandler::Dispatch(h.ctx, text);
        ASSERT_EQ(h.boxes.size(), 1u) << text;
        EXPECT_EQ(h.boxes[0].style, style) << text;
        EXPECT_EQ(h.boxes[0].title, "KONFIRMASI DEPOSIT");
    }
}

TEST_F(BankWindows, BonusCreditWaitsThenMovesOnYes)
{
    play->mnCreditPoin->trigger();
    frmPoin* form = frmPoin::of(h.ctx);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(play->isEnabled());
    // Both buttons stay off until the amount arrives, so nothing can be moved before the player
    // has seen it.
    EXPECT_FALSE(form->cmdTransfer->isEnabled());
    EXPECT_FALSE(form->cmdPetunjuk->isEnabled());
    EXPECT_EQ(h.server.nextReceived(), "bnc:");

    h.server.send("bnc:1234567");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->cmdTransfer->isEnabled(); }));
    EXPECT_FALSE(form->lblWait->isVisible());
    // The server sends plain digits; the grouping is done on the client.
    EXPECT_EQ(form->lblBonusCredit->text(), "1,234,567");

    h.boxAnswers.push_back(7);
    form->cmdTransfer_Click();
    EXPECT_EQ(h.boxes[0].text, "Lakukan transfer sebesar 1,234,567c ke credit game ?");
    EXPECT_EQ(h.boxes[0].title, "Konfirmasi");
    EXPECT_TRUE(form->isVisible());
    // A No leaves the window as it was, ready for another try.
    EXPECT_TRUE(form->cmdTransfer->isEnabled());

    QPointer<frmPoin> alive = form;
    h.boxAnswers.push_back(6);
    form->cmdTransfer_Click();
    // The request carries no amount, so the figure on screen is not part of it.
    EXPECT_EQ(h.server.nextReceived(), "tbc:");
    settle();
    // Unlike the deposit window, this one is deleted on closing and not kept hidden.
    EXPECT_FALSE(alive);
    EXPECT_TRUE(play->isEnabled());
}

TEST_F(BankWindows, BonusCreditOfZeroIsNotMoved)
{
    play->mnCreditPoin->trigger();
    frmPoin* form = frmPoin::of(h.ctx);
    ASSERT_NE(form, nullptr);
    MessageHandler::Dispatch(h.ctx, "bnc:0");
    // Zero is shown as "0" rather than left blank, so the player can tell it from an amount not
    // yet received.
    EXPECT_EQ(form->lblBonusCredit->text(), "0");
    form->cmdTransfer_Click();
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Orbita credit = 0");
    EXPECT_EQ(h.boxes[0].style, 16);
    // The one request is the query sent on opening. No "tbc:" followed, and the error came without
    // a question first.
    EXPECT_EQ(h.server.drain(200), std::vector<std::string>{"bnc:"});
}

TEST_F(BankWindows, BonusMoveAnswerWithNoWindow)
{
    MessageHandler::Dispatch(h.ctx, "tbc:0;Orbita credit kosong;125000");
    // An unknown code is ignored completely: no box appears, and the balance of 1 that it carries
    // isn't taken over.
    MessageHandler::Dispatch(h.ctx, "tbc:7;x;1");
    EXPECT_EQ(h.ctx.g.Balance, 125000);
    MessageHandler::Dispatch(h.ctx, "tbc:1;Saldo sekarang = ;126234");
    ASSERT_EQ(h.boxes.size(), 2u);
    EXPECT_EQ(h.boxes[0].text, "Orbita credit kosong");
    EXPECT_EQ(h.boxes[0].style, 16);
    // On success the new balance is grouped and appended to the server's text, which for that
    // reason ends in "= ".
    EXPECT_EQ(h.boxes[1].text, "Saldo sekarang = 126,234c");
    EXPECT_EQ(h.boxes[1].title, "Info");
    EXPECT_EQ(h.ctx.g.Balance, 126234);
}
