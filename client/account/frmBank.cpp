/*
 * Lets the player withdraw credit to the bank account shown. The constructor lays out the boxes,
 * openWindow replaces a bank window already open, and BankWindow does the history, the waiting and
 * the answers. A submit by button or Enter ends in cmdOK_Click, which checks, asks for
 * confirmation, starts waiting and sends, in that order.
 */
#include "account/frmBank.h"

#include "account/BankBoxes.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "proto/Passwords.h"
#include "proto/Text1252.h"
#include "startup/LoginInput.h"
#include "startup/MsgBoxKu.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

frmBank::frmBank(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : BankWindow(ctx, connection, owner, Kind::Withdrawal, "frmBank", "Tarik (Cancel) Deposit Anda",
                 QSize(380, 400))
{
    txtSaldo = addBox("txtSaldo", "Saldo Terakhir :", 14, 12);
    txtAccount = addBox("txtAccount", "Nomor Rekening :", 42, 12);
    txtPassword = addBox("txtPassword", "Password :", 70, passwords::MaxLength);
    txtNilai = addBox("txtNilai", "Jumlah Transfer :", 98, 10);
    BankBoxes::makeLocked(txtSaldo);
    BankBoxes::makeLocked(txtAccount);
    BankBoxes::makePassword(ctx, txtPassword);
    txtNilai->setValidator(new BankBoxes::TextRule(&BankRules::amountAccepts, txtNilai));
    addGrid(130, 190);
    addButton(346);
}

frmBank* frmBank::openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
{
    // The answers act on the bank window open in this context, so an earlier one, a transfer
    // window included, is closed before the new one is built.
    if (BankWindow* open = of(ctx))
        open->close();
    auto* form = new frmBank(ctx, connection, tableWindow);
    form->openOver(tableWindow);
    return form;
}

QLineEdit* frmBank::boxOf(BankRules::Box box) const
{
    // This window has no mobile or nickname box, so every box but the password leads to the
    // amount.
    return box == BankRules::Box::Password ? txtPassword : txtNilai;
}

void frmBank::cmdOK_Click()
{
    // Enter in the amount box calls this directly, past the button, so the disabled state has to
    // be tested here to stop a second request while a result is awaited.
    if (!cmdOK->isEnabled())
        return;
    setFocus();
    txtNilai->setText(txtNilai->text().trimmed());
    // The balance is read from the locked txtSaldo, so the check goes by the figure on display.
    if (refused(BankRules::checkWithdrawal(txtPassword->text(), txtNilai->text(), txtSaldo->text())))
        return;
    // Only ResultNo stops the withdrawal; the password and amount stay in their boxes.
    if (MsgBoxKu::ShowBox(ctx_, toWire(BankRules::withdrawalQuestion(txtNilai->text())),
                          MsgBoxKu::QuestionYesNo, "Konfirmasi") == MsgBoxKu::ResultNo)
        return;
    setWaiting(true, true);
    Global::SendCommand(connection_, BankRules::withdrawalRequest(txtNilai->text(), txtPassword->text()));
}

bool frmBank::filterKey(QLineEdit* box, const QKeyEvent& key)
{
    const std::optional<QChar> typed = LoginInput::typedCharacter(key);
    if (!typed)
        return false;
    // Enter is reported as handled, so it moves the focus or submits and does nothing else in the
    // box.
    if (*typed == QLatin1Char('\r')) {
        if (box == txtPassword)
            txtNilai->setFocus();
        else if (box == txtNilai)
            cmdOK_Click();
        return true;
    }
    // Typed characters are dropped here; the validator set in the constructor holds pasted text to
    // the same rule.
    if (box == txtNilai)
        return !BankRules::amountAccepts(*typed);
    return false;
}
