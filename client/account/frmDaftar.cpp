/*
 * Runs a new player's registration from the filled form to the server's answer. cmdOk_Click
 * normalises and checks the boxes, stores the request in the connection's PendingRequest, and
 * either sends it over a live connection or starts a new one and leaves the sending to
 * sendRequest. registerResult closes the form on success; on a refusal it ends the waiting for
 * another try, as connectFailed does. The form enters itself in registrationOwner when built and
 * has to leave it before it is gone. closeEvent gives control back to the table window or the
 * login form.
 */
#include "account/frmDaftar.h"

#include "account/BankBoxes.h"
#include "account/DialogWindow.h"
#include "account/Registration.h"
#include "account/TypingRules.h"
#include "context/ClientContext.h"
#include "net/Connection.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "platform/DialogKeys.h"
#include "proto/Passwords.h"
#include "proto/Text1252.h"
#include "startup/InputNoise.h"
#include "startup/LoginInput.h"
#include "startup/MsgBoxKu.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int Width = 360;
constexpr int Height = 420;

} // namespace

frmDaftar::frmDaftar(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : QWidget(owner, account::DialogFlags), ctx_(ctx), connection_(connection)
{
    ctx.noteWindow(this);
    account::setUpDialog(*this, QStringLiteral("frmDaftar"), QStringLiteral("Register"),
                         QSize(Width, Height));

    Frame1 = new QGroupBox(QStringLiteral("Data Pemain Baru"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 4, Width - 16, 360);

    auto* bankLabel = new QLabel(QStringLiteral("Nama BANK"), Frame1);
    bankLabel->setGeometry(10, 22, 100, 22);
    bankLabel->setAlignment(Qt::AlignCenter);
    bankLabel->setStyleSheet(QStringLiteral("QLabel { background: #c0ffc0; border: 1px solid black; }"));
    cbBank = new QComboBox(Frame1);
    cbBank->setObjectName(QStringLiteral("cbBank"));
    cbBank->setGeometry(116, 22, 120, 22);
    for (const QString& bank : Registration::Banks)
        cbBank->addItem(bank);
    // The sponsor box lies hidden under the bank list, at the same place. It still matters:
    // cmdOk_Click reads the sponsor code from it, and openForFriend replaces the default.
    txtSponsor = new QLineEdit(Frame1);
    txtSponsor->setObjectName(QStringLiteral("txtSponsor"));
    txtSponsor->setGeometry(116, 22, 120, 22);
    txtSponsor->setMaxLength(20);
    txtSponsor->setText(Registration::DefaultSponsor);
    txtSponsor->hide();
    cbBank->raise();

    // addBox moves top on by 44 for each box. Seven boxes from 50 put the last at 314, and it ends
    // at 352, within the frame's height of 360.
    int top = 50;
    txtNamaRek = addBox("txtNamaRek", "Nama sesuai dengan rekening BANK :", 30, top);
    // CapitalsRule turns the letters of the holder and the nickname into capitals as they enter;
    // the CharacterRule boxes are given a rule but no capitals.
    txtNamaRek->setValidator(new AccountTyping::CapitalsRule(&AccountTyping::holderAccepts, txtNamaRek));
    txtNoRek = addBox("txtNoRek", "Nomor rekening BANK :", 20, top);
    txtNoRek->setValidator(new LoginInput::CharacterRule(&AccountTyping::accountAccepts, txtNoRek));
    txtNick = addBox("txtNick", "Nickname / username :", 20, top);
    txtNick->setValidator(new AccountTyping::CapitalsRule(&AccountTyping::nickAccepts, txtNick));
    // With the limit of 12 here and the minimum of 10 in Registration::check, a mobile number has
    // 10 to 12 characters.
    txtHP = addBox("txtHP", "Handphone : (untuk verifikasi transfer antar pemain)", 12, top);
    txtHP->setValidator(new LoginInput::CharacterRule(&AccountTyping::mobileAccepts, txtHP));
    txtEmail = addBox("txtEmail", "Email / Yahoo Messenger : (harap diisi bila ada)", 64, top);
    txtEmail->setValidator(new BankBoxes::TextRule(&BankRules::fieldTextAccepts, txtEmail));
    txtPass1 = addBox("txtPass1", "Password :", passwords::MaxLength, top);
    txtPass2 = addBox("txtPass2", "Ulangi Password :", passwords::MaxLength, top);
    for (QLineEdit* box : {txtPass1, txtPass2}) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
        box->setValidator(new LoginInput::CharacterRule(&AccountTyping::newPasswordAccepts, box));
    }
    // The order of Enter through the boxes. eventFilter handles keys only for boxes in this list,
    // so a box left out would lose its Enter step.
    chain_ = {txtNamaRek, txtNoRek, txtNick, txtHP, txtEmail, txtPass1, txtPass2};

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(Width - 176, 374, 80, 26);
    Command1 = new QPushButton(QStringLiteral("Batal"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Width - 88, 374, 80, 26);
    lblWait = new QLabel(QStringLiteral("Sedang proses"), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setGeometry(8, 376, 120, 22);
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setStyleSheet(QStringLiteral("QLabel { color: white; background: red; font-weight: bold; }"));
    lblWait->hide();
    statusbar = new QLabel(this);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    statusbar->setTextFormat(Qt::PlainText);
    statusbar->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #404040; font-weight: bold; }"));
    statusbar->setGeometry(0, Height + 10, Width, 20); // below the visible area

    connect(cmdOk, &QPushButton::clicked, this, &frmDaftar::cmdOk_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // Load
    cbBank->setCurrentIndex(0);
    // Marks this form as the one a registration belongs to; closeEvent and the destructor take the
    // mark back.
    connection_.registrationOwner = this;
}

// Adds a caption with its box below and returns the box. top is both input and output: 16 for the
// caption, 22 for the box and a gap of 6 move it on by 44.
QLineEdit* frmDaftar::addBox(const char* name, const char* caption, int maxLength, int& top)
{
    auto* label = new QLabel(QString::fromLatin1(caption), Frame1);
    label->setGeometry(10, top, Width - 36, 16);
    auto* box = new QLineEdit(Frame1);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(10, top + 16, Width - 36, 22);
    box->setMaxLength(maxLength);
    // Sends the box's key presses through eventFilter, where Enter is handled.
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, box] { Global::InputNoise(ctx_, box); });
    top += 44;
    return box;
}

frmDaftar::~frmDaftar()
{
    // Covers a form destroyed without a close, for instance together with its parent. The
    // comparison keeps a newer form's entry intact. The connection has to outlive the form, since
    // it is used here.
    if (connection_.registrationOwner == this)
        connection_.registrationOwner = nullptr;
}

void frmDaftar::showCentred()
{
    setEnabled(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres within the area free of task bars: on 1920 by 1040 from 0,0 the form goes to
        // 780,310. With no primary screen the position is left to the window system.
        move(area.left() + (area.width() - Width) / 2, area.top() + (area.height() - Height) / 2);
    }
    show();
    txtNamaRek->setFocus();
}

frmDaftar* frmDaftar::openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* loginForm)
{
    // A form already visible is returned as it is, so what the player has typed is kept.
    if (frmDaftar* open = of(ctx))
        return open;
    auto* form = new frmDaftar(ctx, connection, loginForm);
    form->showCentred();
    return form;
}

frmDaftar* frmDaftar::openForFriend(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
{
    // This return comes before the table window is disabled, so a call with a form already open
    // changes nothing.
    if (frmDaftar* open = of(ctx))
        return open;
    tableWindow->setEnabled(false);
    auto* form = new frmDaftar(ctx, connection, tableWindow);
    form->setWindowTitle(QStringLiteral("Register Teman"));
    // The operator's name replaces the default sponsor and travels in the request like a typed
    // code.
    form->txtSponsor->setText(fromWire(connection.g.OperatorName).toUpper());
    form->txtSponsor->setEnabled(false);
    form->showCentred();
    return form;
}

frmDaftar* frmDaftar::of(ClientContext& ctx)
{
    // Visibility decides: a closed form may exist a little longer until its deferred deletion, and
    // must not be handed out as open.
    return ctx.find<frmDaftar>([](const frmDaftar& form) { return form.isVisible(); });
}

void frmDaftar::setWaiting(bool waiting)
{
    // Disabling Frame1 disables all the boxes in it. Command1 lies outside and stays usable, so
    // the player can cancel while waiting.
    cmdOk->setEnabled(!waiting);
    Frame1->setEnabled(!waiting);
    lblWait->setVisible(waiting);
}

void frmDaftar::cmdOk_Click()
{
    if (!cmdOk->isEnabled())
        return;
    // The values are matched to Registration::Fields by position. All are QString, so a changed
    // order would still compile and send values under the wrong names.
    const Registration::Fields f = Registration::normalised(
        {txtSponsor->text(), txtNamaRek->text(), txtNoRek->text(), txtNick->text(), txtHP->text(),
         txtEmail->text(), txtPass1->text(), txtPass2->text(), cbBank->currentText()});
    // The boxes take over the normalised texts, so the player sees the nickname and holder as they
    // are checked and sent.
    txtNick->setText(f.nick);
    txtNamaRek->setText(f.holder);
    txtPass1->setText(f.password);
    txtPass2->setText(f.repeat);
    if (const auto failure = Registration::check(f)) {
        MsgBoxKu::ShowBox(ctx_, failure->text, MsgBoxKu::Critical, "Error");
        using Registration::Box;
        // The sponsor box is never visible: its failure points at the nickname.
        QLineEdit* focus = failure->focus == Box::Sponsor    ? txtNick
                           : failure->focus == Box::Holder   ? txtNamaRek
                           : failure->focus == Box::Account  ? txtNoRek
                           : failure->focus == Box::Nick     ? txtNick
                           : failure->focus == Box::Mobile   ? txtHP
                           : failure->focus == Box::Email    ? txtEmail
                           : failure->focus == Box::Password ? txtPass1
                                                             : txtPass2;
        focus->setFocus();
        return;
    }
    setWaiting(true);
    statusbar->clear();
    // Kept on the connection because the sending may have to wait until a connection stands.
    connection_.g.PendingRequest = Registration::Request(f);

    frmTemp& temp = connection_.temp();
    // From the table the connection is normally up and the request goes out at once; otherwise a
    // fresh connection comes first.
    if (temp.Winsock1.state() == platform::SocketControl::State::Connected) {
        sendRequest();
        return;
    }
    // Set before connecting, so the mode is in place for whatever the connection reports. This
    // form clears it only in closeEvent, so it lasts through a refusal and the next try.
    connection_.g.RegistrationMode = true;
    sendDataBaru = false;
    // Ends an attempt that may be half open, so that connecting starts from a closed socket.
    temp.Winsock1.close();
    temp.connectToServer();
}

void frmDaftar::registerResult(const std::string& code, const std::string& text)
{
    // Without a table window the connection served only this registration and is dropped; the next
    // try then connects anew in cmdOk_Click. With one, the game still needs it.
    if (!connection_.tableWindowShown())
        connection_.temp().Winsock1.close();
    // "9" is the success. After close the form is due for deletion, so nothing more is done with
    // it.
    if (code == "9") {
        MsgBoxKu::ShowBox(ctx_, text, MsgBoxKu::Information, "");
        close();
        return;
    }
    // Comes before the focus changes below, because a box in a disabled frame cannot take the
    // focus.
    setWaiting(false);
    MsgBoxKu::ShowBox(ctx_, text, MsgBoxKu::Critical, "Error");
    // "1" leads back to the nickname and "2" to the account number; with other codes the focus is
    // left alone.
    if (code == "1")
        txtNick->setFocus();
    else if (code == "2")
        txtNoRek->setFocus();
}

void frmDaftar::setStatusText(const std::string& text)
{
    statusbar->setText(fromWire(text));
}

void frmDaftar::sendRequest()
{
    // The text is sent before it is cleared, so this works once per submit; a further try has
    // cmdOk_Click build it again.
    Global::SendCommand(connection_, connection_.g.PendingRequest);
    connection_.g.PendingRequest.clear(); // it holds the password: kept no longer than needed
}

void frmDaftar::connectFailed()
{
    // The poll has shown the connection message.
    setWaiting(false);
    cmdOk->setFocus();
}

bool frmDaftar::filterKey(QLineEdit* box, const QKeyEvent& key)
{
    const std::optional<QChar> typed = LoginInput::typedCharacter(key);
    if (!typed || *typed != QLatin1Char('\r'))
        return false; // the boxes' rules (validators) drop refused characters
    // eventFilter passes only boxes of chain_, so the search finds one and at + 1 is at most the
    // end. Enter in txtNick goes to txtHP; in txtPass2, the last, it goes to the OK button and
    // does not submit yet.
    const auto at = std::find(chain_.begin(), chain_.end(), box);
    if (at + 1 != chain_.end())
        (*(at + 1))->setFocus();
    else
        platform::focusByKey(cmdOk);
    return true;
}

bool frmDaftar::eventFilter(QObject* watched, QEvent* event)
{
    // Other events, and keys of other widgets, go on to the base class. For a box in the chain,
    // false from filterKey lets the box handle the key itself.
    if (event->type() == QEvent::KeyPress)
        for (QLineEdit* box : chain_)
            if (watched == box)
                return filterKey(box, *static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void frmDaftar::closeEvent(QCloseEvent* event)
{
    // Reached by Batal, the close box and a successful registration alike, so the clean-up stands
    // here and not in the button's handler.
    connection_.g.RegistrationMode = false;
    // Deletion follows only after the close, so the entry is withdrawn now and does not point at a
    // closed form meanwhile.
    if (connection_.registrationOwner == this)
        connection_.registrationOwner = nullptr;
    // The table window, if shown, is enabled through the connection, which undoes the disabling in
    // openForFriend. Otherwise the parent is the login form.
    if (connection_.tableWindowShown()) {
        connection_.enableTableWindow();
    } else if (QWidget* login = parentWidget()) {
        login->setEnabled(true);
        // The box is looked up by its object name; if that name changes, the focus step is skipped
        // without an error.
        if (auto* user = login->findChild<QLineEdit*>(QStringLiteral("txtUserName")))
            user->setFocus();
    }
    QWidget::closeEvent(event);
}
