#include "account/BankHandlers.h"

#include "account/BankFormat.h"
#include "account/BankRules.h"
#include "account/BankWindow.h"
#include "account/frmKonfirmDepo.h"
#include "account/frmPoin.h"
#include "net/ConnectionContext.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"

namespace BankMessages {

namespace {

void setBalance(ConnectionContext& connection, const msg::Number& balance, const Redraw& redraw)
{
    connection.g.Balance = balance.valInt();
    if (redraw)
        redraw();
}

// "p" and "q" have the same fields; the word says what was asked.
void bankResult(ClientContext& ctx, ConnectionContext& connection, bool transfer, const msg::Number& code,
                const msg::Number& balance, const std::string& text, const Redraw& redraw)
{
    // A bank window of the other kind is left alone.
    BankWindow* form = BankWindow::of(ctx);
    if (form && (form->kind() == BankWindow::Kind::Transfer) == transfer)
        form->resultArrived(code.text, balance.text);
    if (code == "1") {
        MsgBoxKu::ShowBox(ctx, toWire(BankRules::doneText(transfer, balance.text)), MsgBoxKu::Information,
                          toWire(BankRules::doneTitle(transfer)));
        setBalance(connection, balance, redraw);
    } else if (code == "2") {
        MsgBoxKu::ShowBox(ctx, "Password salah", MsgBoxKu::Critical, "Error");
    } else if (code == "3") {
        MsgBoxKu::ShowBox(ctx, text, MsgBoxKu::Critical, "Error");
    } else if (code == "4") {
        MsgBoxKu::ShowBox(ctx, text, MsgBoxKu::Critical, "Error");
        setBalance(connection, balance, redraw);
    }
}

} // namespace

void OnBankHistory(ClientContext& ctx, const msg::BankHistory& m)
{
    if (BankWindow* form = BankWindow::of(ctx))
        form->historyArrived(m);
}

void OnBankResult(ClientContext& ctx, ConnectionContext& connection, const msg::WithdrawalAnswer& m,
                  const Redraw& redraw)
{
    bankResult(ctx, connection, false, m.code, m.balance, m.text, redraw);
}

void OnBankResult(ClientContext& ctx, ConnectionContext& connection, const msg::TransferAnswer& m,
                  const Redraw& redraw)
{
    bankResult(ctx, connection, true, m.code, m.balance, m.text, redraw);
}

void OnBalanceNotice(ClientContext& ctx, ConnectionContext& connection, const msg::BalanceNotice& m,
                     const Redraw& redraw)
{
    MsgBoxKu::ShowBox(ctx, toWire(BankRules::balanceText(m.text, m.balance.text)), MsgBoxKu::Information,
                      toWire(BankRules::balanceTitle(m.title)));
    setBalance(connection, m.balance, redraw);
}

bool OnDepositAccount(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow,
                      const msg::DepositAccount& m)
{
    bool created = false;
    frmKonfirmDepo::get(ctx, connection, tableWindow, &created).depositAccount(m);
    return created;
}

void OnDepositAnswer(ClientContext& ctx, const msg::DepositAnswer& m)
{
    MsgBoxKu::ShowBox(ctx, m.text, BankRules::depositAnswerStyle(m.code.text), "KONFIRMASI DEPOSIT");
}

void OnBonusCredit(ClientContext& ctx, const msg::BonusCredit& m)
{
    if (frmPoin* form = frmPoin::of(ctx))
        form->bonusArrived(m.amount.text);
}

void OnBonusTransferResult(ClientContext& ctx, ConnectionContext& connection,
                           const msg::BonusTransferAnswer& m, const Redraw& redraw)
{
    if (m.outcome == "1") {
        const QString text = fromWire(m.text) + BankFormat::grouped(m.balance.text, BankFormat::Zero::Digit) +
                             QLatin1Char('c');
        MsgBoxKu::ShowBox(ctx, toWire(text), MsgBoxKu::Information, "Info");
        setBalance(connection, m.balance, redraw);
    } else if (m.outcome == "0") {
        MsgBoxKu::ShowBox(ctx, m.text, MsgBoxKu::Critical, "Error");
    }
}

} // namespace BankMessages
