// End-to-end: two players against a real kelvira-server use the bank windows: a withdrawal, a
// transfer from one to the other while both are online, a deposit confirmation approved by the
// operator's command and a bonus credit move. After each step the figures the client holds and
// shows equal the server's database, and the database's money adds up.
#include "account/frmBank.h"
#include "account/frmBankTeman.h"
#include "account/frmKonfirmDepo.h"
#include "account/frmPoin.h"
#include "app/AppContext.h"
#include "app/BankWays.h"
#include "net/Connection.h"
#include "net/SendCommand.h"
#include "proto/VeskEncrypt.h"
#include "store/Db.h"
#include "support/ClientHarness.h"
#include "support/ServerProcess.h"
#include "table/frmPlay.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One player's client: its own context, logged in, its boxes recorded and answered Yes.
struct Player
{
    std::string name;
    AppContext ctx;
    std::vector<BoxRequest> boxes;

    Player(const std::string& who, quint16 port) : name(who)
    {
        ctx.g.ServerHost = "127.0.0.1";
        ctx.g.ServerPort = port;
        ctx.boxPresenter = [this](const BoxRequest& r) {
            boxes.push_back(r);
            return r.style == 36 ? 6 : 1;
        };
        ctx.quitHook = [] {};
        app::wireBankWays(ctx);
    }

    bool login()
    {
        ctx.temp().connectToServer();
        if (!ClientHarness::waitFor(
                [&] { return ctx.temp().Winsock1.state() == platform::SocketControl::State::Connected; }))
            return false;
        ctx.g.UserName = name;
        Global::SendCommand(ctx, "i:" + name + ";rahasia1;36;00-11-22-33-44-55;kelvira");
        return ClientHarness::waitFor([&] { return ctx.temp().Timer_HB.isActive() || !boxes.empty(); }) &&
               boxes.empty() && frmPlay::of(ctx);
    }

    frmPlay& play() { return *frmPlay::of(ctx); }

    // The star on the board that leads to the bonus credit, and whether it and its menu
    // item show.
    QLabel* star() { return play().board->findChild<QLabel*>(QStringLiteral("imgStar")); }
    bool bonusShown() { return star()->isVisible() && play().mnCreditPoin->isVisible(); }

    // Waits for the next box and returns it (an empty one on time-out).
    BoxRequest nextBox(size_t before)
    {
        if (!ClientHarness::waitFor([&] { return boxes.size() > before; }, 10000))
            return {};
        return boxes[before];
    }
};

} // namespace

class BankE2E : public ::testing::Test
{
  protected:
    ServerProcess server;
    std::unique_ptr<Player> budi;
    std::unique_ptr<Player> ani;

    void SetUp() override
    {
        m_VeskEncrypt::InitTables();
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        ASSERT_TRUE(server.addUser("budi", "rahasia1", 100000)) << server.output().toStdString();
        ASSERT_TRUE(server.addUser("ani", "rahasia1", 0));
        ASSERT_EQ(server.admin({"user", "mobile", "budi", "081234567890"}), 0)
            << server.output().toStdString();
        ASSERT_TRUE(server.start()) << server.output().toStdString();
        budi = std::make_unique<Player>("budi", server.port());
        ani = std::make_unique<Player>("ani", server.port());
        ASSERT_TRUE(budi->login());
        ASSERT_TRUE(ani->login());
    }

    void TearDown() override
    {
        budi.reset();
        ani.reset();
        QLocale::setDefault(QLocale::c());
    }

    long long balanceOf(const char* name)
    {
        store::Db db(server.databaseAddress());
        store::Stmt q = db.query("SELECT balance FROM accounts WHERE name = ?");
        q.bind(1, name);
        return q.step() ? q.integer(0) : -1;
    }

    // Every balance and bonus credit equals its ledger rows; transfers add up to nothing.
    void expectMoneyAddsUp()
    {
        store::Db db(server.databaseAddress());
        store::Stmt q = db.query("SELECT a.name, a.balance - COALESCE((SELECT SUM(d_balance) FROM "
                                 "ledger WHERE account_id = a.id), 0), "
                                 "a.bonus - COALESCE((SELECT SUM(d_bonus) FROM ledger WHERE "
                                 "account_id = a.id), 0) FROM accounts a");
        while (q.step()) {
            EXPECT_EQ(q.integer(1), 0) << q.text(0);
            EXPECT_EQ(q.integer(2), 0) << q.text(0);
        }
        store::Stmt t =
            db.query("SELECT COALESCE(SUM(d_balance), 0) FROM ledger WHERE kind IN ('TR TO', 'TR FR')");
        ASSERT_TRUE(t.step());
        EXPECT_EQ(t.integer(0), 0);
    }

    // Opens a bank window from the menu and waits for its history.
    template <typename Form> Form* openBank(Player& p, QAction* item)
    {
        item->trigger();
        auto* form = qobject_cast<Form*>(BankWindow::of(p.ctx));
        if (!form || !ClientHarness::waitFor([&] { return form->Frame1->isEnabled(); }, 10000))
            return nullptr;
        return form;
    }
};

// Bonus credit the operator grants shows the star at once to a player online, and at login
// to one who was away; moving the credit through the star hides it again.
TEST_F(BankE2E, TheStarShowsWhileThereIsBonusCreditToMove)
{
    ContextHarness::pump(300); // the answers to the logins' questions
    EXPECT_FALSE(ani->bonusShown());

    ASSERT_EQ(server.admin({"bonus", "ani", "1500"}), 0) << server.output().toStdString();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return ani->bonusShown(); }, 10000)) << "no word of the grant";
    EXPECT_FALSE(budi->bonusShown());

    QTest::mouseClick(ani->star(), Qt::LeftButton);
    frmPoin* bonus = frmPoin::of(ani->ctx);
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return bonus->cmdTransfer->isEnabled(); }, 10000));
    const size_t before = ani->boxes.size();
    bonus->cmdTransfer_Click();
    EXPECT_EQ(ani->nextBox(before + 1).style, 64);
    EXPECT_FALSE(ani->bonusShown());
    EXPECT_EQ(ani->ctx.g.Balance, 1500);

    ASSERT_TRUE(server.addUser("citra", "rahasia1", 0));
    ASSERT_EQ(server.admin({"bonus", "citra", "2500"}), 0) << server.output().toStdString();
    Player citra("citra", server.port());
    ASSERT_TRUE(citra.login());
    ASSERT_TRUE(ClientHarness::waitFor([&] { return citra.bonusShown(); }, 10000)) << "not learned at login";
    expectMoneyAddsUp();
}

TEST_F(BankE2E, WithdrawTransferConfirmDepositAndMoveBonus)
{
    // The history and the balance box show what the server holds.
    frmBank* withdrawal = openBank<frmBank>(*budi, budi->play().mnBankTarik);
    ASSERT_NE(withdrawal, nullptr);
    EXPECT_EQ(withdrawal->txtSaldo->text().toLongLong(), balanceOf("budi"));
    ASSERT_GE(withdrawal->gridBank->rowCount(), 1);
    EXPECT_EQ(withdrawal->gridBank->item(0, 1)->text(), "Deposit"); // the opening balance
    EXPECT_EQ(withdrawal->gridBank->item(0, 3)->text(), "100.000");

    // Withdrawal of 20,000.
    size_t before = budi->boxes.size();
    QTest::keyClicks(withdrawal->txtPassword, "rahasia1");
    QTest::keyClick(withdrawal->txtPassword, Qt::Key_Return);
    QTest::keyClicks(withdrawal->txtNilai, "20000");
    QTest::keyClick(withdrawal->txtNilai, Qt::Key_Return);
    EXPECT_EQ(budi->boxes.at(before).text, "Anda yakin untuk tarik deposit sebesar 20.000c ?");
    BoxRequest done = budi->nextBox(before + 1);
    EXPECT_EQ(done.text, "Tarik deposit berhasil\r\nSaldo sekarang = 80.000c");
    EXPECT_EQ(budi->ctx.g.Balance, 80000);
    EXPECT_EQ(balanceOf("budi"), 80000);
    EXPECT_TRUE(budi->play().isEnabled());
    expectMoneyAddsUp();

    // The pending withdrawal heads the history in red.
    frmBankTeman* transfer = openBank<frmBankTeman>(*budi, budi->play().mnBankTeman);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->gridBank->item(0, 1)->text(), "Penarikan");
    EXPECT_EQ(transfer->gridBank->item(0, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(transfer->txtSaldo->text(), "80000");

    // Transfer of 5,000 to ani, who is online and hears of it.
    before = budi->boxes.size();
    const size_t aniBefore = ani->boxes.size();
    QTest::keyClicks(transfer->txtPassword, "rahasia1");
    QTest::keyClicks(transfer->txtHP, "081234567890");
    QTest::keyClicks(transfer->txtNick, "Ani");
    QTest::keyClicks(transfer->txtNilai, "5000");
    QTest::keyClick(transfer->txtNilai, Qt::Key_Return);
    done = budi->nextBox(before + 1);
    EXPECT_EQ(done.text, "Transfer deposit antar pemain berhasil\r\nSaldo sekarang = 75.000c");
    EXPECT_EQ(done.title, "Info Transfer Deposit");
    const BoxRequest heard = ani->nextBox(aniBefore);
    EXPECT_EQ(heard.text, "Anda menerima transfer 5,000c dari budi\r\nSaldo sekarang = 5.000c");
    EXPECT_EQ(heard.title, "Transfer Masuk");
    EXPECT_EQ(budi->ctx.g.Balance, balanceOf("budi"));
    EXPECT_EQ(ani->ctx.g.Balance, balanceOf("ani"));
    EXPECT_EQ(ani->ctx.g.Balance, 5000);
    expectMoneyAddsUp();

    // A wrong password is refused and the window stays ready for another try.
    frmBank* again = openBank<frmBank>(*ani, ani->play().mnBankTarik);
    ASSERT_NE(again, nullptr);
    before = ani->boxes.size();
    again->txtPassword->setText(QStringLiteral("salah99"));
    again->txtNilai->setText(QStringLiteral("1000"));
    again->cmdOK_Click();
    EXPECT_EQ(ani->nextBox(before + 1).text, "Password salah");
    EXPECT_TRUE(again->cmdOK->isEnabled());
    again->close();

    // Deposit confirmation, approved by the operator's command: ani sees the new balance.
    ani->play().mnKonfirmDepo->trigger();
    frmKonfirmDepo* deposit = frmKonfirmDepo::of(ani->ctx);
    ASSERT_NE(deposit, nullptr);
    before = ani->boxes.size();
    QTest::keyClicks(deposit->txtJumlah, "50000");
    QTest::keyClick(deposit->txtJumlah, Qt::Key_Return);
    EXPECT_EQ(ani->boxes.at(before).text, "Kirim konfirmasi deposit sebesar IDR 50.000 ?");
    const BoxRequest recorded = ani->nextBox(before + 1);
    EXPECT_EQ(recorded.style, 64) << recorded.text;
    EXPECT_EQ(recorded.title, "KONFIRMASI DEPOSIT");
    EXPECT_EQ(balanceOf("ani"), 5000);
    ASSERT_EQ(server.admin({"confirmation", "approve", "1"}), 0) << server.output().toStdString();
    const BoxRequest approved = ani->nextBox(before + 2);
    EXPECT_EQ(approved.text, "Deposit sebesar 50,000c sudah masuk\r\nSaldo sekarang = 55.000c");
    EXPECT_EQ(ani->ctx.g.Balance, balanceOf("ani"));
    EXPECT_EQ(ani->ctx.g.Balance, 55000);
    expectMoneyAddsUp();

    // The bonus credit the operator granted moves into the balance.
    ASSERT_EQ(server.admin({"bonus", "ani", "1500"}), 0) << server.output().toStdString();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return ani->bonusShown(); }, 10000));
    ani->play().mnCreditPoin->trigger();
    frmPoin* bonus = frmPoin::of(ani->ctx);
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return bonus->cmdTransfer->isEnabled(); }, 10000));
    EXPECT_EQ(bonus->lblBonusCredit->text(), "1.500");
    before = ani->boxes.size();
    bonus->cmdTransfer_Click();
    EXPECT_EQ(ani->boxes.at(before).text, "Lakukan transfer sebesar 1.500c ke credit game ?");
    const BoxRequest moved = ani->nextBox(before + 1);
    EXPECT_EQ(moved.style, 64) << moved.text;
    EXPECT_TRUE(moved.text.ends_with("56.500c")) << moved.text;
    EXPECT_EQ(ani->ctx.g.Balance, balanceOf("ani"));
    EXPECT_EQ(ani->ctx.g.Balance, 56500);
    expectMoneyAddsUp();

    // The operator's own deposit command reaches budi at once.
    before = budi->boxes.size();
    ASSERT_EQ(server.admin({"deposit", "budi", "25000"}), 0) << server.output().toStdString();
    EXPECT_EQ(budi->nextBox(before).text, "Deposit sebesar 25,000c sudah masuk\r\nSaldo sekarang = 100.000c");
    EXPECT_EQ(budi->ctx.g.Balance, balanceOf("budi"));
    expectMoneyAddsUp();
}
