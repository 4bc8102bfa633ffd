/*
 * Shows the account a deposit goes to and lets the player confirm the amount sent. One form is
 * kept per context: get finds or creates it, depositAccount fills the locked boxes, and openWindow
 * shows it over the table window, which stays disabled meanwhile. OK checks the amount, asks and
 * sends; both that path and every close end in leave, which hides the form and gives the table
 * window back.
 */
#include "account/frmKonfirmDepo.h"

#include "account/BankBoxes.h"
#include "account/BankRules.h"
#include "account/DialogWindow.h"
#include "context/ClientContext.h"
#include "net/SendCommand.h"
#include "proto/Messages.h"
#include "proto/Text1252.h"
#include "startup/LoginInput.h"
#include "startup/MsgBoxKu.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int Width = 400;
constexpr int Height = 250;

QLabel* label(const QString& text, QWidget* parent, QRect where, Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(where);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

} // namespace

frmKonfirmDepo::frmKonfirmDepo(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : QWidget(owner, account::DialogFlags), ctx_(ctx), connection_(connection)
{
    ctx.noteWindow(this);
    account::setUpDialog(*this, QStringLiteral("frmKonfirmDepo"), QStringLiteral("Konfirmasi Deposit"),
                         QSize(Width, Height));
    // Undoes what setUpDialog has just set, so it must come after it; the form is hidden and
    // reused, not deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    Frame1 = new QGroupBox(QStringLiteral("REKENING DEPOSIT"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 6, Width - 16, 190);
    const auto locked = [this](const char* name, int top) {
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(130, top, 240, 22);
        box->setAlignment(Qt::AlignCenter);
        BankBoxes::makeLocked(box);
        return box;
    };
    label(QStringLiteral("Nomor Rekening:"), Frame1, QRect(12, 26, 115, 22));
    txtNomorRek = locked("txtNomorRek", 26);
    label(QStringLiteral("Nama Rekening:"), Frame1, QRect(12, 56, 115, 22));
    txtNamaRek = locked("txtNamaRek", 56);
    label(QStringLiteral("Jumlah Transfer:"), Frame1, QRect(12, 86, 115, 22));
    label(QStringLiteral("IDR"), Frame1, QRect(130, 86, 28, 22));
    txtJumlah = new QLineEdit(Frame1);
    txtJumlah->setObjectName(QStringLiteral("txtJumlah"));
    txtJumlah->setGeometry(160, 86, 210, 22);
    txtJumlah->setMaxLength(10);
    // The validator covers pasted text as well, with the same rule eventFilter applies to typed
    // keys.
    txtJumlah->setValidator(new BankBoxes::TextRule(&BankRules::amountAccepts, txtJumlah));
    txtJumlah->installEventFilter(this);
    QFont bold = font();
    bold.setBold(true);
    label(QStringLiteral("HARAP CHAT OPERATOR APABILA ANDA MENGIRIM"), Frame1, QRect(8, 124, Width - 32, 20),
          Qt::AlignHCenter)
        ->setFont(bold);
    label(QStringLiteral("DEPOSIT KE NO REK YANG BERBEDA DARI YG TERTERA"), Frame1,
          QRect(8, 146, Width - 32, 20), Qt::AlignHCenter)
        ->setFont(bold);

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // The buttons span 90 to 190 and 210 to 310, centred in the width of 400 with a gap of 20.
    cmdOk->setGeometry(Width / 2 - 110, 206, 100, 30);
    connect(cmdOk, &QPushButton::clicked, this, &frmKonfirmDepo::cmdOk_Click);
    Command1 = new QPushButton(QStringLiteral("Batal"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Width / 2 + 10, 206, 100, 30);
    // Goes through closeEvent, so it leaves without sending anything.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

// tableWindow becomes the parent only when the form is created; an existing form keeps its owner.
// created may be null, and is set before the creation so that it tells whether this call made the
// form.
frmKonfirmDepo& frmKonfirmDepo::get(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow,
                                    bool* created)
{
    frmKonfirmDepo* form = of(ctx);
    if (created)
        *created = form == nullptr;
    if (!form)
        form = new frmKonfirmDepo(ctx, connection, tableWindow);
    return *form;
}

// Finds a hidden form too, unlike BankWindow::of; get relies on this to reuse it.
frmKonfirmDepo* frmKonfirmDepo::of(ClientContext& ctx)
{
    return ctx.find<frmKonfirmDepo>();
}

void frmKonfirmDepo::openWindow(QWidget* tableWindow)
{
    if (tableWindow) {
        const QRect owner = tableWindow->geometry();
        move(owner.left() + (owner.width() - Width) / 2, owner.top() + (owner.height() - Height) / 2);
        tableWindow->setEnabled(false);
    }
    // Disabling the table window also disables its child windows, so the form is enabled again
    // afterwards.
    setEnabled(true);
    // The reused form still holds the amount of the last time.
    txtJumlah->clear();
    show();
    activateWindow();
    txtJumlah->setFocus();
}

void frmKonfirmDepo::depositAccount(const msg::DepositAccount& m)
{
    QString number = fromWire(m.account);
    // Account "123" with bank "BCA" shows as "123 (BCA)"; without a bank the number stands alone.
    if (!m.bank.empty())
        number += QStringLiteral(" (") + fromWire(m.bank) + QLatin1Char(')');
    txtNomorRek->setText(number);
    txtNamaRek->setText(fromWire(m.holder));
}

void frmKonfirmDepo::cmdOk_Click()
{
    // A failed check leaves the form open with the amount as typed.
    if (const std::optional<QString> failure = BankRules::checkDeposit(txtJumlah->text())) {
        MsgBoxKu::showPlainBox(ctx_, toWire(*failure), MsgBoxKu::Information);
        return;
    }
    // After a No the form also stays open and nothing is sent.
    if (MsgBoxKu::ShowBox(ctx_, toWire(BankRules::depositQuestion(txtJumlah->text())),
                          MsgBoxKu::QuestionYesNo, "KONFIRMASI DEPOSIT") == MsgBoxKu::ResultNo)
        return;
    Global::SendCommand(connection_, BankRules::depositRequest(txtJumlah->text()));
    leave();
}

void frmKonfirmDepo::leave()
{
    // Hides instead of closing, because close() would lead back here through closeEvent.
    hide();
    if (QWidget* owner = parentWidget()) {
        owner->setEnabled(true);
        owner->activateWindow();
        owner->setFocus();
    }
}

bool frmKonfirmDepo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtJumlah && event->type() == QEvent::KeyPress) {
        const std::optional<QChar> typed = LoginInput::typedCharacter(*static_cast<QKeyEvent*>(event));
        // A key that types no character goes on to the box.
        if (!typed)
            return false;
        // Enter submits and is swallowed, so the box does not handle it too.
        if (*typed == QLatin1Char('\r')) {
            cmdOk_Click();
            return true;
        }
        // True drops the key, hence the negation.
        return !BankRules::amountAccepts(*typed);
    }
    return QWidget::eventFilter(watched, event);
}

void frmKonfirmDepo::closeEvent(QCloseEvent* event)
{
    // Keeps Qt from closing the window itself; leave does the hiding.
    event->ignore();
    leave();
}
