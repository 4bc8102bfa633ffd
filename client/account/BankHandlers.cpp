/*
 * Applies the bank's answers to the open windows, the message boxes and the balance kept in the
 * connection. Windows are looked up for each message, and one that is absent is skipped while
 * boxes and balance are still handled. The handlers that bring a new balance show their box first,
 * then store the balance and redraw through one helper.
 */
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

// The balance is stored before the callback runs, so a redraw can read the new value. An empty
// callback is allowed here; calling it untested would throw.
void setBalance(ConnectionContext& connection, const std::string& field, const Redraw& redraw)
{
    connection.g.Balance = msg::ValInt(field);
    if (redraw)
        redraw();
}

} // namespace

void OnBankHistory(ClientContext& ctx, const msg::Message& m)
{
    if (BankWindow* form = BankWindow::of(ctx))
        form->historyArrived(m);
}

void OnBankResult(ClientContext& ctx, ConnectionContext& connection, const msg::Message& m,
                  const Redraw& redraw)
{
    // The answer's word says what was asked; a bank window of the other kind is left alone.
    const bool transfer = msg::ToLower(m.word) == "q";
    const std::string& code = m.field(1);
    BankWindow* form = BankWindow::of(ctx);
    // The window reacts before any box is shown: on "1" it closes and gives its owner back, on
    // other codes it is unlocked.
    if (form && (form->kind() == BankWindow::Kind::Transfer) == transfer)
        form->resultArrived(code, m.field(2));
    if (code == "1") {
        MsgBoxKu::ShowBox(ctx, toWire(BankRules::doneText(transfer, m.field(2))), MsgBoxKu::Information,
                          toWire(BankRules::doneTitle(transfer)));
        setBalance(connection, m.field(2), redraw);
    } else if (code == "2") {
        MsgBoxKu::ShowBox(ctx, "Password salah", MsgBoxKu::Critical, "Error");
    } else if (code == "3") {
        MsgBoxKu::ShowBox(ctx, m.field(3), MsgBoxKu::Critical, "Error");
    } else if (code == "4") {
        MsgBoxKu::ShowBox(ctx, m.field(3), MsgBoxKu::Critical, "Error");
        // An open window of the matching kind already shows this figure from resultArrived; this
        // brings the connection's copy into line.
        setBalance(connection, m.field(2), redraw);
    }
}

void OnBalanceNotice(ClientContext& ctx, ConnectionContext& connection, const msg::Message& m,
                     const Redraw& redraw)
{
    MsgBoxKu::ShowBox(ctx, toWire(BankRules::balanceText(m.field(1), m.field(2))), MsgBoxKu::Information,
                      toWire(BankRules::balanceTitle(m.field(3))));
    setBalance(connection, m.field(2), redraw);
}

bool OnDepositAccount(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow,
                      const msg::Message& m)
{
    // Starts false, so the caller sees true only if get sets it.
    bool created = false;
    frmKonfirmDepo::get(ctx, connection, tableWindow, &created).depositAccount(m);
    return created;
}

void OnDepositAnswer(ClientContext& ctx, const msg::Message& m)
{
    // Field 1 only picks the box style; the text is shown for unknown codes too.
    MsgBoxKu::ShowBox(ctx, m.field(2), BankRules::depositAnswerStyle(m.field(1)), "KONFIRMASI DEPOSIT");
}

void OnBonusCredit(ClientContext& ctx, const msg::Message& m)
{
    if (frmPoin* form = frmPoin::of(ctx))
        form->bonusArrived(m.field(1));
}

void OnBonusTransferResult(ClientContext& ctx, ConnectionContext& connection, const msg::Message& m,
                           const Redraw& redraw)
{
    if (m.field(1) == "1") {
        // The balance is appended directly to the server's text, so a blank between them has to
        // come in field 2. With "." as separator, 12500 ends the text as "12.500c".
        const QString text = fromWire(m.field(2)) + BankFormat::grouped(m.field(3), BankFormat::Zero::Digit) +
                             QLatin1Char('c');
        MsgBoxKu::ShowBox(ctx, toWire(text), MsgBoxKu::Information, "Info");
        setBalance(connection, m.field(3), redraw);
    } else if (m.field(1) == "0") {
        MsgBoxKu::ShowBox(ctx, m.field(2), MsgBoxKu::Critical, "Error");
    }
}

} // namespace BankMessages
