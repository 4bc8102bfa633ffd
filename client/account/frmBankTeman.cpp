/*
 * Lets a player pass credit to another player. It follows the same course as the withdrawal window
 * on the shared BankWindow base, with two more boxes: the sender's mobile number and the
 * recipient's nickname. cmdOK_Click is the one way to a request: it checks the boxes, asks for
 * confirmation, starts waiting and then sends.
 */
#include "account/frmBankTeman.h"

#include "account/BankBoxes.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "proto/Passwords.h"
#include "proto/Text1252.h"
#include "startup/InputNoise.h"
#include "startup/LoginInput.h"
#include "startup/MsgBoxKu.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

frmBankTeman::frmBankTeman(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : BankWindow(ctx, connection, owner, Kind::Transfer, "frmBankTeman", "Transfer Deposit Antar Pemain",
                 QSize(380, 480))
{
    txtSaldo = addBox("txtSaldo", "Saldo terakhir :", 14, 15);
    txtAccount = addBox("txtAccount", "Nickname pengirim :", 42, 20);
    txtPassword = addBox("txtPassword", "Password pengirim :", 70, passwords::MaxLength);
    txtHP = addBox("txtHP", "No HP pengirim :", 98, 15);
    txtNick = addBox("txtNick", "Nickname penerima :", 126, 20);
    txtNilai = addBox("txtNilai", "Jumlah transfer :", 154, 10);
    BankBoxes::makeLocked(txtSaldo);
    BankBoxes::makeLocked(txtAccount);
    BankBoxes::makePassword(ctx, txtPassword);
    // The validators must follow the addBox calls, which create the boxes; members such as txtHP
    // hold no usable pointer before that.
    txtHP->setValidator(new BankBoxes::TextRule(&BankRules::fieldTextAccepts, txtHP));
    connect(txtHP, &QLineEdit::textChanged, this, [this] { Global::InputNoise(ctx_, txtHP); });
    txtNick->setValidator(new BankBoxes::TextRule(&BankRules::nickAccepts, txtNick));
    txtNilai->setValidator(new BankBoxes::TextRule(&BankRules::amountAccepts, txtNilai));
    // For display only: the box is locked, and cmdOK_Click takes the sender from the connection's
    // UserName, not from this lower-case text.
    txtAccount->setText(fromWire(connection.g.UserName).toLower());
    addGrid(186, 210);
    addButton(426);
}

frmBankTeman* frmBankTeman::openWindow(ClientContext& ctx, ConnectionContext& connection,
                                       QWidget* tableWindow)
{
    // Looks for a bank window of either kind, so a withdrawal window gives way too and the answers
    // find just the new one.
    if (BankWindow* open = of(ctx))
        open->close();
    auto* form = new frmBankTeman(ctx, connection, tableWindow);
    form->openOver(tableWindow);
    return form;
}

QLineEdit* frmBankTeman::boxOf(BankRules::Box box) const
{
    switch (box) {
    case BankRules::Box::Password:
        return txtPassword;
    case BankRules::Box::Mobile:
        return txtHP;
    case BankRules::Box::Nick:
        return txtNick;
    // The amount shares the return below the switch, which also gives the function a result for a
    // value outside the listed ones.
    case BankRules::Box::Amount:
        break;
    }
    return txtNilai;
}

void frmBankTeman::cmdOK_Click()
{
    // Enter in the last box gets here without the button, so a request still under way has to be
    // caught by the button's state.
    if (!cmdOK->isEnabled())
        return;
    setFocus();
    // The trimmed text is put back into the box, because the check, the question and the request
    // each read the box again.
    txtNilai->setText(txtNilai->text().trimmed());
    // The user name goes in next to the recipient's nickname and is passed as the connection holds
    // it, in its wire form.
    if (refused(BankRules::checkTransfer(txtPassword->text(), txtNick->text(), txtHP->text(),
                                         txtNilai->text(), txtSaldo->text(), connection_.g.UserName)))
        return;
    // The question names the amount and the recipient; ResultNo leaves the boxes as they are, with
    // nothing sent and no waiting begun.
    if (MsgBoxKu::ShowBox(ctx_, toWire(BankRules::transferQuestion(txtNilai->text(), txtNick->text())),
                          MsgBoxKu::QuestionYesNo, "Konfirmasi") == MsgBoxKu::ResultNo)
        return;
    // Waiting starts before the send, so the button is already disabled when the request leaves.
    setWaiting(true, true);
    Global::SendCommand(connection_, BankRules::transferRequest(txtNick->text(), txtNilai->text(),
                                                                txtPassword->text(), txtHP->text()));
}

bool frmBankTeman::filterKey(QLineEdit* box, const QKeyEvent& key)
{
    const std::optional<QChar> typed = LoginInput::typedCharacter(key);
    if (!typed)
        return false;
    // Enter walks down the boxes as they stand on screen: password, mobile number, recipient,
    // amount, and from there it submits. A new box needs its own step here.
    if (*typed == QLatin1Char('\r')) {
        if (box == txtPassword)
            txtHP->setFocus();
        else if (box == txtHP)
            txtNick->setFocus();
        else if (box == txtNick)
            txtNilai->setFocus();
        else if (box == txtNilai)
            cmdOK_Click();
        return true;
    }
    // Two rules apply to the mobile box: a typed character has to pass amountAccepts here, and the
    // text as a whole the validator's fieldTextAccepts.
    if (box == txtHP || box == txtNilai)
        return !BankRules::amountAccepts(*typed);
    if (box == txtNick)
        return !BankRules::nickAccepts(*typed);
    return false;
}
