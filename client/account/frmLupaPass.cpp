/*
 * Takes the account holder's name and number, sends them as a password reset request and shows the
 * answer. cmdOk_Click checks the boxes and stores the request in the connection's PendingRequest;
 * it goes out at once over a connected socket, otherwise through sendRequest after a new
 * connection is started. The constructor turns PasswordResetMode on and registers the form as
 * passwordResetOwner, and closeEvent undoes both. resetResult closes the socket and ends the wait.
 */
#include "account/frmLupaPass.h"

#include "account/DialogWindow.h"
#include "account/ResetRequest.h"
#include "account/TypingRules.h"
#include "context/ClientContext.h"
#include "net/Connection.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "platform/DialogKeys.h"
#include "proto/Text1252.h"
#include "startup/InputNoise.h"
#include "startup/LoginInput.h"
#include "startup/MsgBoxKu.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int Width = 330;
constexpr int Height = 268;

// Turns each CR LF pair into a single LF for the text box. The parameter is a copy, so the
// caller's text keeps its line ends.
QString shownText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

frmLupaPass::frmLupaPass(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : QWidget(owner, account::DialogFlags), ctx_(ctx), connection_(connection)
{
    ctx.noteWindow(this);
    account::setUpDialog(*this, QStringLiteral("frmLupaPass"), QStringLiteral("Lupa Password"),
                         QSize(Width, Height));

    Frame1 = new QGroupBox(QStringLiteral("Data Anda"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 4, Width - 16, 220);
    (new QLabel(QStringLiteral("Nama sesuai dengan rekening bank:"), Frame1))->setGeometry(10, 20, 290, 18);
    txtNamaRek = new QLineEdit(Frame1);
    txtNamaRek->setObjectName(QStringLiteral("txtNamaRek"));
    txtNamaRek->setGeometry(10, 38, 290, 22);
    txtNamaRek->setMaxLength(30);
    // The validators of both boxes use the same character tests as filterKey, so pasted text is
    // held to them as well.
    txtNamaRek->setValidator(new AccountTyping::CapitalsRule(&AccountTyping::holderAccepts, txtNamaRek));
    (new QLabel(QStringLiteral("Nomor rekening bank:"), Frame1))->setGeometry(10, 66, 290, 18);
    txtNoRek = new QLineEdit(Frame1);
    txtNoRek->setObjectName(QStringLiteral("txtNoRek"));
    txtNoRek->setGeometry(10, 84, 290, 22);
    txtNoRek->setMaxLength(20);
    txtNoRek->setValidator(new LoginInput::CharacterRule(&AccountTyping::accountAccepts, txtNoRek));
    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(10, 114, 290, 96);
    Text1->setReadOnly(true);
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #000080; background: #c0c0c0; }"));
    Text1->setPlainText(shownText(ResetRequest::Notice));

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Both buttons are placed from the right edge: at a width of 330, OK spans 154 to 234 and
    // Batal 242 to 322, which leaves 8 pixels between them and beside them.
    cmdOk->setGeometry(Width - 176, 232, 80, 26);
    Command1 = new QPushButton(QStringLiteral("Batal"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Width - 88, 232, 80, 26);
    lblWait = new QLabel(QStringLiteral("Sedang proses"), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setGeometry(8, 234, 120, 22);
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: white; background: red; font-weight: bold; }"));
    lblWait->hide();
    statusbar = new QLabel(this);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    // Without this QLabel would guess the format, and status text that looks like markup would be
    // rendered instead of shown as it is.
    statusbar->setTextFormat(Qt::PlainText);
    statusbar->setGeometry(0, Height + 10, Width, 20); // below the visible area

    for (QLineEdit* box : {txtNamaRek, txtNoRek}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] { Global::InputNoise(ctx_, box); });
    }
    connect(cmdOk, &QPushButton::clicked, this, &frmLupaPass::cmdOk_Click);
    connect(Command1, &QPushButton::clicked, this, [this] {
        connection_.g.PasswordResetMode = false;
        close();
    });

    // Load
    connection_.g.PasswordResetMode = true;
    // The connection now points at this form, so the pointer has to be cleared before the form is
    // gone; closeEvent and the destructor both see to it.
    connection_.passwordResetOwner = this;
}

frmLupaPass::~frmLupaPass()
{
    // of() passes over a hidden form, so a new window can register while a closed one still
    // exists. The test keeps the old one's destructor from clearing the new one's entry.
    if (connection_.passwordResetOwner == this)
        connection_.passwordResetOwner = nullptr;
}

frmLupaPass* frmLupaPass::openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* loginForm)
{
    // A window that is already open is returned as it stands, with its boxes and position
    // untouched.
    if (frmLupaPass* open = of(ctx))
        return open;
    auto* form = new frmLupaPass(ctx, connection, loginForm);
    // The owner is already disabled, a state that Qt can hand down to children; a window may be
    // enabled on its own all the same.
    form->setEnabled(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the part of the screen that is free of taskbars: an area of 1920 by 1040 at
        // 0,0 gives 795,386.
        form->move(area.left() + (area.width() - Width) / 2, area.top() + (area.height() - Height) / 2);
    }
    form->show();
    form->txtNamaRek->setFocus();
    return form;
}

frmLupaPass* frmLupaPass::of(ClientContext& ctx)
{
    return ctx.find<frmLupaPass>([](const frmLupaPass& form) { return form.isVisible(); });
}

void frmLupaPass::cmdOk_Click()
{
    // The method is public and can be called without the button, so a disabled OK is tested here
    // to keep a second request from starting during the wait.
    if (!cmdOk->isEnabled())
        return;
    if (const auto failure = ResetRequest::check(txtNamaRek->text(), txtNoRek->text())) {
        MsgBoxKu::ShowBox(ctx_, failure->text, MsgBoxKu::Critical, "Error");
        (failure->focus == ResetRequest::Box::Holder ? txtNamaRek : txtNoRek)->setFocus();
        return;
    }
    cmdOk->setEnabled(false);
    Frame1->setEnabled(false);
    lblWait->show();
    statusbar->clear();
    // Stored rather than only sent, because a new connection is not ready at once and sendRequest
    // needs the text later.
    connection_.g.PendingRequest = ResetRequest::Request(txtNamaRek->text(), txtNoRek->text());

    frmTemp& temp = connection_.temp();
    if (temp.Winsock1.state() == platform::SocketControl::State::Connected) {
        Global::SendCommand(connection_, connection_.g.PendingRequest);
        return;
    }
    // Whatever state the socket is in short of connected is dropped before the new attempt.
    temp.Winsock1.close();
    temp.connectToServer();
    // Marks the request as still to be sent; the connection poll reads this through requestSent().
    sendDataLupa = false;
}

// The text for the notice box is converted from the wire form and its line ends changed, while
// showPlainBox is given the wire text as it came.
void frmLupaPass::resetResult(const std::string& code, const std::string& text)
{
    connection_.temp().Winsock1.close();
    Frame1->setEnabled(true);
    lblWait->hide();
    if (code == "1")
        Text1->setPlainText(shownText(fromWire(text)));
    else if (code == "2")
        MsgBoxKu::showPlainBox(ctx_, text, MsgBoxKu::Exclamation);
}

void frmLupaPass::setStatusText(const std::string& text)
{
    statusbar->setText(fromWire(text));
}

void frmLupaPass::sendRequest()
{
    // Sends the text stored by cmdOk_Click, without reading the boxes again.
    Global::SendCommand(connection_, connection_.g.PendingRequest);
}

void frmLupaPass::connectFailed()
{
    // The poll has shown the connection message, ended reset mode and closed the socket.
    close();
}

// Returns true to swallow the key. Enter moves from the name to the number and from there to OK,
// without pressing it. While OK is disabled, Enter in the number box is swallowed with no effect.
bool frmLupaPass::filterKey(QLineEdit* box, const QKeyEvent& key)
{
    const std::optional<QChar> typed = LoginInput::typedCharacter(key);
    if (!typed)
        return false;
    if (*typed == QLatin1Char('\r')) {
        if (box == txtNamaRek)
            txtNoRek->setFocus();
        else if (cmdOk->isEnabled())
            platform::focusByKey(cmdOk);
        return true;
    }
    return box == txtNamaRek ? !AccountTyping::holderAccepts(*typed) : !AccountTyping::accountAccepts(*typed);
}

bool frmLupaPass::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtNamaRek || watched == txtNoRek))
        return filterKey(static_cast<QLineEdit*>(watched), *static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void frmLupaPass::closeEvent(QCloseEvent* event)
{
    connection_.g.PasswordResetMode = false;
    if (connection_.passwordResetOwner == this)
        connection_.passwordResetOwner = nullptr;
    // The login form was disabled by the caller of openWindow and would stay unusable if nothing
    // enabled it here. When the table window is showing, that one is enabled instead.
    if (connection_.tableWindowShown())
        connection_.enableTableWindow();
    else if (QWidget* login = parentWidget())
        login->setEnabled(true);
    QWidget::closeEvent(event);
}
