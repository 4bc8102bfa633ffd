/*
 * Lets the player change the password from a dialog over the table window. Command1_Click trims
 * and checks the three boxes, locks the form and sends the request; passwordChanged takes the
 * answer. A notice that arrives in between is kept in notice_, so that a refusal can show its
 * reason. The enabled state of Command1 doubles as the waiting flag: setWaiting changes it, and
 * Command1_Click and noticeWhileWaiting go by it.
 */
#include "account/frmPassword.h"

#include "account/DialogWindow.h"
#include "account/PasswordChange.h"
#include "context/ClientContext.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "proto/Passwords.h"
#include "proto/Text1252.h"
#include "startup/InputNoise.h"
#include "startup/LoginInput.h"
#include "startup/MsgBoxKu.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int Width = 300;
constexpr int Height = 190;

QFont tahoma(double points)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    return f;
}

} // namespace

frmPassword::frmPassword(ClientContext& ctx, ConnectionContext& connection, QWidget* owner)
    : QWidget(owner, account::DialogFlags), ctx_(ctx), connection_(connection)
{
    ctx.noteWindow(this);
    account::setUpDialog(*this, QStringLiteral("frmPassword"), QStringLiteral("Ganti Password"),
                         QSize(Width, Height));
    setFont(tahoma(8.25));

    fraProfile = new QGroupBox(this);
    fraProfile->setObjectName(QStringLiteral("fraProfile"));
    fraProfile->setGeometry(8, 4, Width - 16, 150);
    txtPassO = addBox("txtPassO", "Password lama :", 16);
    txtPassN = addBox("txtPassN", "Password baru :", 46);
    txtPassR = addBox("txtPassR", "Ulangi password baru :", 76);
    Command1 = new QPushButton(QStringLiteral("Ganti"), fraProfile);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(150, 110, 120, 26);
    connect(Command1, &QPushButton::clicked, this, &frmPassword::Command1_Click);

    statusbar1 = new QLabel(this);
    statusbar1->setObjectName(QStringLiteral("statusbar1"));
    statusbar1->setTextFormat(Qt::PlainText);
    // Fills the bottom 28 pixels, from 162 to 190; the group box above ends at 154.
    statusbar1->setGeometry(0, Height - 28, Width, 28);
    statusbar1->setFont(tahoma(9.75));
    statusbar1->setAutoFillBackground(true);
    // Gives the still empty line its black background from the start.
    showStatus(QString(), "white");
}

// fraProfile must exist first, since it becomes the parent of the caption and the box. The caption
// sits 3 pixels lower than the box to line up with its text: a top of 46 puts it at 49.
QLineEdit* frmPassword::addBox(const char* name, const char* caption, int top)
{
    auto* label = new QLabel(QString::fromLatin1(caption), fraProfile);
    label->setGeometry(10, top + 3, 135, 20);
    auto* box = new QLineEdit(fraProfile);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(150, top, 120, 22);
    box->setMaxLength(passwords::MaxLength);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    // Covers pasted text; typed characters meet the same test in filterKey.
    box->setValidator(new LoginInput::CharacterRule(&PasswordChange::accepts, box));
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, box] { Global::InputNoise(ctx_, box); });
    return box;
}

// tableWindow must not be null when a new form is made, as it is disabled and measured without a
// test. A form that is already open is only brought to the front, with its boxes kept.
frmPassword* frmPassword::openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
{
    if (frmPassword* open = of(ctx)) {
        open->activateWindow();
        return open;
    }
    auto* form = new frmPassword(ctx, connection, tableWindow);
    tableWindow->setEnabled(false);
    // Comes after the owner is disabled, because that disables its children too, this window among
    // them.
    form->setEnabled(true);
    const QRect owner = tableWindow->geometry();
    // An owner at 0,0 sized 1000 by 700 puts the form at 350,255.
    form->move(owner.left() + (owner.width() - Width) / 2, owner.top() + (owner.height() - Height) / 2);
    form->show();
    form->txtPassO->setFocus();
    return form;
}

frmPassword* frmPassword::of(ClientContext& ctx)
{
    // A form that was closed but still exists is hidden, and so does not count as open.
    return ctx.find<frmPassword>([](const frmPassword& form) { return form.isVisible(); });
}

// The colour goes into the style sheet as it is, so it must be a name that style sheets know, such
// as "red".
void frmPassword::showStatus(const QString& text, const char* colour)
{
    statusbar1->setText(text);
    statusbar1->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: %1; }").arg(QLatin1String(colour)));
}

// Command1 lies inside fraProfile, so after a wait it becomes usable only once the frame is
// enabled as well.
void frmPassword::setWaiting(bool waiting)
{
    Command1->setEnabled(!waiting);
    fraProfile->setEnabled(!waiting);
}

void frmPassword::Command1_Click()
{
    // Enter in the last box calls this method directly and not through the button, so the button's
    // state has to be tested here.
    if (!Command1->isEnabled())
        return;
    // The trimmed text is written back, so the check, the request and the boxes all hold the same
    // passwords.
    for (QLineEdit* box : {txtPassO, txtPassN, txtPassR})
        box->setText(box->text().trimmed());
    if (const auto failure = PasswordChange::check(txtPassO->text(), txtPassN->text(), txtPassR->text())) {
        showStatus(failure->text, "white");
        MsgBoxKu::ShowBox(ctx_, toWire(failure->text), MsgBoxKu::Critical, "Error");
        QLineEdit* focus = failure->focus == PasswordChange::Box::Old   ? txtPassO
                           : failure->focus == PasswordChange::Box::New ? txtPassN
                                                                        : txtPassR;
        focus->setFocus();
        return;
    }
    showStatus(PasswordChange::Sending, "white");
    // A reason left from an earlier try must not be shown for this one. It is cleared before the
    // wait begins, since notices are kept from then on.
    notice_.clear();
    setWaiting(true);
    Global::SendCommand(connection_,
                        PasswordChange::Request(connection_.g.UserName, txtPassO->text(), txtPassN->text()));
}

// Only "0" is a refusal. Any other result reports the change and leaves the form locked, so the
// player can only close it.
void frmPassword::passwordChanged(const std::string& result)
{
    if (result != "0") {
        showStatus(PasswordChange::Changed, "white");
        return;
    }
    setWaiting(false);
    if (!notice_.isEmpty()) {
        // The notice's own box has shown the reason; the status line keeps it.
        showStatus(QLatin1Char(' ') + notice_, "red");
        // Used up here, so it cannot explain a later refusal. This path opens no second message
        // box and puts the focus on the new password, not the old one.
        notice_.clear();
        txtPassN->setFocus();
        return;
    }
    // No notice gave a reason, so the general text appears in both the status line and a box.
    showStatus(PasswordChange::Refused, "red");
    MsgBoxKu::ShowBox(ctx_, toWire(PasswordChange::Refused), MsgBoxKu::Critical, "Error");
    txtPassO->setFocus();
}

// Outside a wait the text is ignored; during one, a later notice replaces an earlier one.
void frmPassword::noticeWhileWaiting(const QString& text)
{
    if (!Command1->isEnabled())
        notice_ = text.trimmed();
}

// Returns true to swallow the key. Enter walks from the old password to the new one and the
// repeat, and there submits; a character that the password rule refuses is dropped.
bool frmPassword::filterKey(QLineEdit* box, const QKeyEvent& key)
{
    const std::optional<QChar> typed = LoginInput::typedCharacter(key);
    if (!typed)
        return false;
    if (*typed == QLatin1Char('\r')) {
        if (box == txtPassO)
            txtPassN->setFocus();
        else if (box == txtPassN)
            txtPassR->setFocus();
        else
            Command1_Click();
        return true;
    }
    return !PasswordChange::accepts(*typed);
}

bool frmPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* box : {txtPassO, txtPassN, txtPassR})
            if (watched == box)
                return filterKey(box, *static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void frmPassword::closeEvent(QCloseEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        // Undoes the disabling done by openWindow, and comes first because a disabled widget
        // cannot take the focus.
        owner->setEnabled(true);
        owner->activateWindow();
        owner->setFocus();
    }
    QWidget::closeEvent(event);
}
