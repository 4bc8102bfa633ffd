/*
 * Keeps one chat window per client context and carries lines both ways between the player and the
 * connection. A typed line goes through the key filter and the length check to Command1_Click,
 * which lets session_ turn it into a server command and transcript pieces. Received lines and lock
 * messages also pass through session_, and after each of these steps sendingChanged copies the
 * session's verdict to the send button. That button's enabled state in turn decides whether
 * eventFilter lets keys reach the line box. Closing hides the window and gives the table window
 * back.
 */
#include "info/frmChat.h"

#include "info/ChatTranscript.h"
#include "net/ConnectionContext.h"
#include "net/SendCommand.h"
#include "platform/DialogKeys.h"
#include "platform/FontMap.h"
#include "proto/Text1252.h"
#include "startup/InputNoise.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace {

constexpr int Width = 420;
constexpr int Height = 330;
constexpr int FrameHeight = 66;

constexpr Qt::WindowFlags ChatFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

frmChat::frmChat(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
    : QWidget(tableWindow, ChatFlags), ctx_(ctx), connection_(connection), tableWindow_(tableWindow)
{
    setObjectName(QStringLiteral("frmChat"));
    setWindowTitle(QStringLiteral("Chat Room"));
    setFixedSize(Width, Height);
    platform::useDialogKeys(*this);
    setFont(platform::mappedFont(QStringLiteral("Tahoma"), 8.25));

    txtArrived = new QTextEdit(this);
    txtArrived->setObjectName(QStringLiteral("txtArrived"));
    // The transcript ends at 4 + (330 - 66 - 8) = 260, which leaves 4 pixels before the frame that
    // starts at 330 - 66 = 264.
    txtArrived->setGeometry(4, 4, Width - 8, Height - FrameHeight - 8);
    txtArrived->setReadOnly(true);
    txtArrived->setAcceptRichText(false);
    txtArrived->setFocusPolicy(Qt::ClickFocus);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(4, Height - FrameHeight, Width - 8, FrameHeight - 4);

    txtOP = new QLineEdit(Frame1);
    txtOP->setObjectName(QStringLiteral("txtOP"));
    txtOP->setGeometry(6, 16, 92, 28);
    txtOP->setReadOnly(true);
    txtOP->setFocusPolicy(Qt::NoFocus);
    txtOP->setMaxLength(MaxLine);
    txtOP->setAlignment(Qt::AlignCenter);
    txtOP->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(212, 208, 200); font-weight: bold; }"));
    // The name may have been stored before this window was first created, so it is taken from the
    // connection here; later changes come through OnOperatorName.
    txtOP->setText(fromWire(connection_.g.OperatorName));

    txtMsg = new QPlainTextEdit(Frame1);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setGeometry(104, 6, Width - 8 - 104 - 76, FrameHeight - 16);
    txtMsg->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9));
    txtMsg->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    txtMsg->setTabChangesFocus(true);
    txtMsg->installEventFilter(this);
    // This runs for typed, pasted and programmatic changes alike. The text is trimmed first, so
    // InputNoise is called with a box that already obeys the limits.
    connect(txtMsg, &QPlainTextEdit::textChanged, this, [this] {
        keepLineShort();
        Global::InputNoise(ctx_, txtMsg);
    });

    Command1 = new QPushButton(QStringLiteral("Kirim"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Width - 8 - 70, 12, 64, 34);
    connect(Command1, &QPushButton::clicked, this, &frmChat::Command1_Click);

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The screen's own origin is added because it need not be 0,0. On a 1920 x 1080 screen at
        // the origin the window lands at (1920 - 420) / 2 = 750 and (1080 - 330) / 2 = 375.
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - Width) / 2, area.top() + (area.height() - Height) / 2);
    }
}

// If the context already has a window, the connection and table window passed in are ignored and
// the existing window keeps its own.
frmChat& frmChat::get(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow)
{
    if (frmChat* existing = of(ctx))
        return *existing;
    return *new frmChat(ctx, connection, tableWindow);
}

frmChat* frmChat::of(const ClientContext& ctx)
{
    // The Qt::Dialog flag makes the form a top-level window despite its parent, so it is listed
    // here even while hidden. Contexts are compared by address, which keeps the windows of several
    // clients in one process apart.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<frmChat*>(window);
        if (form && &form->ctx_ == &ctx)
            return form;
    }
    return nullptr;
}

void frmChat::showOverTable()
{
    if (tableWindow_)
        tableWindow_->setEnabled(false);
    setEnabled(true); // a window is disabled with its owner unless enabled on its own
    // show() alone would leave a minimized window minimized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    txtMsg->setFocus();
}

void frmChat::openWindow()
{
    showOverTable();
}

void frmChat::sendingChanged()
{
    Command1->setEnabled(session_.sendEnabled());
}

void frmChat::Command1_Click()
{
    const std::string line = toWire(txtMsg->toPlainText());
    // An empty result means the session did not accept the line; the text then stays in the box
    // and nothing is sent or shown.
    const std::optional<chat::ChatSession::Sent> sent =
        session_.send(connection_.g.UserName, toWire(txtOP->text()), line);
    if (!sent)
        return;
    Global::SendCommand(connection_, sent->command);
    chat::appendPieces(*txtArrived, sent->pieces);
    txtMsg->clear();
    // Sending may have changed what the session allows, so the button is set again.
    sendingChanged();
}

void frmChat::OnChatMessage(const std::string& line, const std::string& openFlag, bool autoShow)
{
    // The line is added to the transcript even when the window stays hidden.
    chat::appendPieces(*txtArrived, session_.receive(line));
    sendingChanged();
    if (openFlag.empty() && autoShow)
        showOverTable();
}

void frmChat::OnOperatorName(const std::string& name)
{
    // The box cuts the name to MaxLine characters, and the stored name is read back from it, so
    // that both hold the same text.
    txtOP->setText(fromWire(name));
    connection_.g.OperatorName = toWire(txtOP->text());
}

void frmChat::OnChatLock(const std::string& value)
{
    session_.lock(value);
    sendingChanged();
}

void frmChat::keepLineShort()
{
    // Pasted text obeys the same limits as typed text: at most MaxLine characters, none above 128.
    const QString text = txtMsg->toPlainText();
    // Characters are filtered one by one: 200 plain letters keep their first 150, and "a€b"
    // becomes "ab". Dropped characters do not count towards the limit, but line breaks do.
    QString kept;
    for (QChar ch : text)
        if (ch.unicode() <= 128 && kept.size() < MaxLine)
            kept += ch;
    if (kept != text) {
        // Without the blocker, setPlainText would emit textChanged and enter this method again. It
        // also puts the cursor at the start, hence the move to the end.
        const QSignalBlocker quiet(txtMsg);
        txtMsg->setPlainText(kept);
        txtMsg->moveCursor(QTextCursor::End);
    }
}

bool frmChat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtMsg || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    if (txtMsg->isReadOnly())
        return false; // the input noise's own presses, which the box does not take
    // While sending is off, key presses are swallowed here, Enter included, so the keyboard cannot
    // get round the disabled button.
    if (!Command1->isEnabled())
        return true;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Command1_Click();
        return true;
    }
    // Arrow keys carry no text and Backspace is not printable, so both pass even when the line is
    // full.
    const QString text = key->text();
    if (!text.isEmpty() && text.front().isPrint()) {
        if (text.front().unicode() > 128)
            return true;
        // With a selection the new character replaces text instead of adding to it, so a full line
        // still accepts it.
        if (txtMsg->toPlainText().size() >= MaxLine && !txtMsg->textCursor().hasSelection())
            return true;
    }
    return false;
}

void frmChat::closeEvent(QCloseEvent* event)
{
    // The table window is enabled before this one hides, because Windows does not activate a
    // disabled owner and would bring another program's window forward. Ignoring the event keeps
    // the form, its transcript and its session alive.
    if (tableWindow_)
        tableWindow_->setEnabled(true);
    hide();
    event->ignore();
}
