#include "startup/frmLogin.h"

#include "context/ClientContext.h"
#include "net/Connection.h"
#include "net/SendCommand.h"
#include "platform/FontMap.h"
#include "platform/SingleInstanceLock.h"
#include "proto/Messages.h"
#include "proto/Passwords.h"
#include "proto/Text1252.h"
#include "proto/VeskEncrypt.h"
#include "startup/GetMACAddress.h"
#include "startup/InputNoise.h"
#include "startup/LoadedForms.h"
#include "startup/LoginInput.h"
#include "startup/LoginLooks.h"
#include "startup/MsgBoxKu.h"
#include "startup/PictureButton.h"
#include "startup/StartupLog.h"
#include "startup/WindowsVersion.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace {

// Twips to pixels at 15 twips per pixel.
constexpr int px(int twips)
{
    return twips / 15;
}

const QColor VersionBack(72, 118, 163);
const QColor StatusBack(77, 0, 0);
// The band along the bottom of the background picture.
const QRect StatusBand(2, 158, 350, 24);

// Blanks at both ends removed (tabs and other characters stay).
QString trimBlanks(const QString& text)
{
    // Text of blanks only comes out empty: first runs up to last, and the second loop then has
    // nothing to do.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Runs one step of the load; a step that fails is skipped.
template <typename Step> void tryStep(Step step)
{
    // Only std::exception is caught. Whatever the step did before it threw stays done, so a step
    // must leave usable values behind at any point.
    try {
        step();
    } catch (const std::exception&) {
        qCWarning(lcStartup, "a step of loading the login window failed; it is skipped");
    }
}

} // namespace

frmLogin::frmLogin(ClientContext& ctx, QString commandLine)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), ctx_(ctx), commandLine_(std::move(commandLine))
{
    instanceLockPath = platform::SingleInstanceLock::defaultPath();
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Kelvira"));
    setFixedSize(px(5310), px(2760));
    setMouseTracking(true);
    setFont(platform::mappedFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The controls must exist before loadPictures, which gives each picture button its first look
    // and with it its size.
    buildControls();
    loadPictures();
    ctx_.loginWindow = this;
    ctx_.loginOwner = this;
    LoadedForms::of(ctx_).note(this);
}

frmLogin::~frmLogin()
{
    // The controls go after this form's own members: they must not call back into it then
    // (a picture button losing the focus as it goes, say).
    for (QObject* control : children()) {
        // The lambdas in buildControls were connected with this form as their context, so this
        // cuts them off as well as the member slots.
        control->disconnect(this);
        control->removeEventFilter(this);
    }
    // Another window may have taken over as owner by now; its entry must stay.
    if (ctx_.loginOwner == this)
        ctx_.loginOwner = nullptr;
}

frmLogin* frmLogin::of(ClientContext& ctx)
{
    return ctx.find<frmLogin>();
}

void frmLogin::buildControls()
{
    const QString box =
        QStringLiteral("QLineEdit { background: white; color: black; border: none; padding: 0px; "
                       "selection-background-color: rgb(36, 76, 140); }"
                       "QLineEdit:disabled { color: rgb(128, 128, 128); }");

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setGeometry(px(2670), px(825), px(2265), px(255));
    txtUserName->setFont(platform::mappedFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    txtUserName->setMaxLength(20);
    txtUserName->setFrame(false);
    txtUserName->setStyleSheet(box);
    // The validator and filterKey share the same character rule: the filter stops typed keys, and
    // the validator covers text that arrives by pasting or dropping.
    txtUserName->setValidator(new LoginInput::CharacterRule(&LoginInput::userNameAccepts, txtUserName));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(px(2670), px(1185), px(2145), px(270));
    txtPassword->setFont(platform::mappedFont(QStringLiteral("Courier New"), 14.25, true));
    txtPassword->setMaxLength(passwords::MaxLength);
    txtPassword->setFrame(false);
    txtPassword->setEchoMode(QLineEdit::Password);
    // The bullet, character 149 of the Windows-1252 code page.
    txtPassword->setStyleSheet(box + QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    txtPassword->setValidator(new LoginInput::CharacterRule(&LoginInput::passwordAccepts, txtPassword));

    pbLogin = new PictureButton(this);
    pbLogin->setObjectName(QStringLiteral("pbLogin"));
    pbLogin->move(px(3000), px(1560));
    pbBatal = new PictureButton(this);
    pbBatal->setObjectName(QStringLiteral("pbBatal"));
    pbBatal->move(px(4005), px(1560));
    pbDaftar = new PictureButton(this);
    pbDaftar->setObjectName(QStringLiteral("pbDaftar"));
    pbDaftar->move(px(120), px(120));

    Label1 = new QLabel(QStringLiteral("Lupa password?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(platform::mappedFont(QStringLiteral("Trebuchet MS"), 9.75, true));
    Label1->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->adjustSize();
    Label1->move(px(1335), px(180));
    // A QLabel has no clicked signal, so eventFilter makes the link out of its mouse events.
    Label1->installEventFilter(this);

    lblVers = new QLabel(this);
    lblVers->setObjectName(QStringLiteral("lblVers"));
    lblVers->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVers->setGeometry(px(3960), px(2415), px(5310) - px(3960) - 10, 16);
    lblVers->setAutoFillBackground(true);

    statusbar1 = new QLabel(this);
    statusbar1->setObjectName(QStringLiteral("statusbar1"));
    statusbar1->setTextFormat(Qt::PlainText); // a refusal's reason comes from the server
    // Over the band at the bottom, in place of the picture's greeting, while it has a text:
    // what the connection poll and the login answer report is what the player sees.
    statusbar1->setGeometry(StatusBand);
    statusbar1->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 8.25, true));
    statusbar1->setAutoFillBackground(true);
    statusbar1->setWordWrap(true);
    statusbar1->hide();

    // Outside the visible area: their state and accelerators are what counts.
    cmdOk = new QPushButton(QStringLiteral("&Login"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(0, px(3600), 75, 23);
    cmdOk->setFocusPolicy(Qt::NoFocus);
    cmdDaftar = new QPushButton(QStringLiteral("Daftar"), this);
    cmdDaftar->setObjectName(QStringLiteral("cmdDaftar"));
    cmdDaftar->setGeometry(80, px(3600), 75, 23);
    cmdDaftar->setFocusPolicy(Qt::NoFocus);

    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, pbLogin);
    setTabOrder(pbLogin, pbBatal);
    setTabOrder(pbBatal, pbDaftar);

    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
    // textChanged also fires for setText, so a login from the command line passes through here
    // too. Emptying the box does not.
    connect(txtUserName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            Global::InputNoise(ctx_, txtUserName);
    });
    connect(txtPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            Global::InputNoise(ctx_, txtPassword);
    });

    connect(cmdOk, &QPushButton::clicked, this, &frmLogin::StartLogin);
    connect(cmdDaftar, &QPushButton::clicked, this, &frmLogin::cmdDaftar_Click);

    connect(pbLogin, &PictureButton::clicked, this, &frmLogin::StartLogin);
    // While a login is under way cmdOk is disabled, and the check keeps the pointer from replacing
    // the disabled look with the highlighted one.
    connect(pbLogin, &PictureButton::mouseOver, this, [this] {
        if (cmdOk->isEnabled())
            setLoginLook(1);
        setBatalLook(0);
    });
    connect(pbLogin, &PictureButton::focusGained, this, [this] {
        if (cmdOk->isEnabled())
            setLoginLook(1);
    });
    connect(pbLogin, &PictureButton::focusLost, this, [this] {
        if (cmdOk->isEnabled())
            setLoginLook(0);
    });

    // Has no check of cmdOk, so the player can still quit while a login is under way.
    connect(pbBatal, &PictureButton::clicked, this, [this] { ctx_.endProgram(); });
    connect(pbBatal, &PictureButton::mouseOver, this, [this] {
        setBatalLook(1);
        if (cmdOk->isEnabled())
            setLoginLook(0);
    });
    connect(pbBatal, &PictureButton::focusGained, this, [this] { setBatalLook(1); });
    connect(pbBatal, &PictureButton::focusLost, this, [this] { setBatalLook(0); });

    connect(pbDaftar, &PictureButton::clicked, this, &frmLogin::cmdDaftar_Click);
    connect(pbDaftar, &PictureButton::mouseOver, this, [this] { setDaftarLook(1); });
    connect(pbDaftar, &PictureButton::focusGained, this, [this] {
        if (cmdOk->isEnabled())
            setDaftarLook(1);
    });
    connect(pbDaftar, &PictureButton::focusLost, this, [this] { setDaftarLook(0); });
}

void frmLogin::loadPictures()
{
    background_ = LoginLooks::background(size());
    for (int i = 0; i < 3; ++i) {
        picLogin[static_cast<size_t>(i)] = LoginLooks::buttonPicture(LoginLooks::Login, i);
        picDaftar[static_cast<size_t>(i)] = LoginLooks::buttonPicture(LoginLooks::Daftar, i);
    }
    // Batal has only looks 0 and 1. The set...Look methods index these arrays unchecked, so
    // callers must keep to 0 to 2 for Login and Daftar and to 0 or 1 here.
    for (int i = 0; i < 2; ++i)
        picBatal[static_cast<size_t>(i)] = LoginLooks::buttonPicture(LoginLooks::Batal, i);
    setLoginLook(0);
    setBatalLook(0);
    setDaftarLook(0);
}

void frmLogin::setLoginLook(int look)
{
    pbLogin->setLook(look, picLogin[static_cast<size_t>(look)]);
}

void frmLogin::setBatalLook(int look)
{
    pbBatal->setLook(look, picBatal[static_cast<size_t>(look)]);
}

void frmLogin::setDaftarLook(int look)
{
    pbDaftar->setLook(look, picDaftar[static_cast<size_t>(look)]);
}

void frmLogin::Form_Load()
{
    Globals& g = ctx_.g;
    // 1. The random generator from the clock.
    tryStep([&] { ctx_.seedRandom(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch())); });
    // 2. The version label.
    tryStep([&] {
        QPalette pal = lblVers->palette();
        pal.setColor(QPalette::Window, VersionBack);
        pal.setColor(QPalette::WindowText, Qt::yellow);
        lblVers->setPalette(pal);
        lblVers->setText(QStringLiteral(KELVIRA_VERSION_TEXT));
    });
    // 3. One program per user: a second start ends here, silently.
    bool alone = true;
    // alone starts out true, so a lock that throws does not keep the player out; only an acquire
    // that returns false ends the program.
    tryStep([&] {
        instanceLock_ = std::make_unique<platform::SingleInstanceLock>(instanceLockPath);
        alone = instanceLock_->acquire();
    });
    if (!alone) {
        // Returning here leaves out all later steps, so a second start never creates the
        // connection form or sends a login.
        ctx_.endProgram();
        return;
    }
    // 4, 5. Machine identity and the start-up choice of the running-text strip.
    tryStep([&] { g.MachineId = GetMACAddress::MachineIdentity(); });
    tryStep([&] { ctx_.ShowScrollStrip = WindowsVersion::ScrollStripDefault(); });
    // 6-8. The server's address is set at start; the cipher tables; the hidden connection form
    // with its poll.
    tryStep([&] { m_VeskEncrypt::InitTables(); });
    tryStep([&] { ctx_.temp(); });
    // 9.
    sendUNPass = false;
    g.DisplayMode = 2;
    tryStep([&] {
        QPalette pal = statusbar1->palette();
        pal.setColor(QPalette::Window, StatusBack);
        pal.setColor(QPalette::WindowText, Qt::white);
        statusbar1->setPalette(pal);
    });
    // 10. "user{}password" on the command line logs in at once.
    tryStep([&] {
        // Filling the boxes and calling StartLogin takes the same path as a player's click, with
        // the same checks and messages.
        if (const auto credentials = LoginInput::parseAutoLogin(commandLine_)) {
            txtUserName->setText(credentials->user);
            txtPassword->setText(credentials->password);
            StartLogin();
        }
    });
    // Centred on the screen.
    tryStep([&] {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // On a 1920 by 1040 area at the origin the centre is (959, 519); minus half of 354 by
            // 184 that puts the window at (782, 427).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    });
}

void frmLogin::StartLogin()
{
    // Enter in the password box, the picture button and the accelerator all lead here; this check
    // makes a second request during a running login do nothing.
    if (!cmdOk->isEnabled())
        return;
    Globals& g = ctx_.g;
    g.RegistrationMode = false;
    // The trimmed, lower-case form is kept for the program's own use. loginRequest reads the boxes
    // again and sends the text as it was entered.
    g.UserName = msg::ToLower(toWire(trimBlanks(txtUserName->text())));
    if (g.UserName.empty()) {
        MsgBoxKu::ShowBox(ctx_, "Silakan isi username Anda", MsgBoxKu::Critical, "Error");
        txtUserName->setFocus();
        return;
    }
    // Trimming serves only to refuse a password made of blanks; blanks around a real password are
    // kept.
    if (trimBlanks(txtPassword->text()).isEmpty()) {
        MsgBoxKu::ShowBox(ctx_, "Silakan isi password Anda", MsgBoxKu::Critical, "Error");
        txtPassword->setFocus();
        return;
    }
    txtUserName->setEnabled(false);
    txtPassword->setEnabled(false);
    cmdOk->setEnabled(false);
    cmdDaftar->setEnabled(false);
    // Comes last on purpose: disabling the box that has the focus can pass the focus on to
    // pbLogin, which lights up as long as cmdOk is still enabled.
    setLoginLook(2);

    frmTemp& temp = ctx_.temp();
    // Nothing is sent at this point. A false sendUNPass marks the request as still to go, and an
    // open connection can be used as it is.
    if (temp.Winsock1.state() == platform::SocketControl::State::Connected) {
        sendUNPass = false;
    } else {
        // A new connection has not carried the request yet, whether or not the poll has
        // seen the old one closed.
        sendUNPass = false;
        // Closing first drops an attempt that is still under way or a connection that is half
        // closed, so the new one starts from a clean socket.
        temp.Winsock1.close();
        temp.connectToServer();
    }
}

void frmLogin::returnToIdle()
{
    // Undoes the locking done by StartLogin. The boxes are enabled before setFocus because a
    // disabled widget cannot take the focus. Their text and the status line stay, so the player
    // can read the reason and correct the input.
    txtUserName->setEnabled(true);
    txtPassword->setEnabled(true);
    cmdOk->setEnabled(true);
    cmdDaftar->setEnabled(true);
    setLoginLook(0);
    txtUserName->setFocus();
}

std::string frmLogin::loginRequest() const
{
    const std::string user = toWire(txtUserName->text());
    const std::string password = toWire(txtPassword->text());
    return msg::compose(msg::Login{.user = user,
                                   .password = password,
                                   .version = "36",
                                   .machine = ctx_.g.MachineId,
                                   .product = "kelvira"});
}

void frmLogin::setStatusText(const std::string& text)
{
    statusbar1->setText(fromWire(text));
    // An empty text hides the label, which brings back the band of the background picture and the
    // version.
    statusbar1->setVisible(!text.empty());
}

void frmLogin::sendRequest()
{
    Global::SendCommand(ctx_, loginRequest());
}

void frmLogin::connectFailed()
{
    returnToIdle();
}

void frmLogin::cmdDaftar_Click()
{
    // Reached from both the hidden button and pbDaftar. Only the hidden one is disabled during a
    // login, so the state has to be checked here.
    if (!cmdDaftar->isEnabled() || !openRegistration)
        return;
    // The whole form stays disabled until it is enabled again from outside; changeEvent then
    // resets the looks.
    setEnabled(false);
    openRegistration();
}

void frmLogin::Label1_Click()
{
    // The label itself is never disabled during a login, so cmdOk stands in for its state.
    if (!cmdOk->isEnabled() || !openPasswordReset)
        return;
    setEnabled(false);
    openPasswordReset();
}

void frmLogin::changeEvent(QEvent* event)
{
    // Back from a window it opened (registration, password reset): the pointer left the
    // buttons long ago, so none stays lit.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        formMouseOver();
    QWidget::changeEvent(event);
}

void frmLogin::formMouseOver()
{
    // eventFilter underlines the link on Enter but does not handle Leave; the line goes away here,
    // once the pointer reaches the bare form.
    QFont f = Label1->font();
    f.setUnderline(false);
    Label1->setFont(f);
    // During a login the boxes are disabled and the button looks are left as they are.
    if (txtUserName->isEnabled()) {
        setBatalLook(0);
        setDaftarLook(0);
        if (cmdOk->isEnabled())
            setLoginLook(0);
    }
}

bool frmLogin::filterKey(QLineEdit* box, QKeyEvent* key)
{
    // Returning true swallows the key. Keys that type nothing go straight on to the box, so Delete
    // still edits the user name although Backspace is refused there.
    const std::optional<QChar> typed = LoginInput::typedCharacter(*key);
    if (!typed)
        return false;
    const QChar c = *typed;

    if (box == txtUserName) {
        // Enter moves from the user name to the password, and from the password it starts the
        // login.
        if (c == QLatin1Char('\r')) {
            txtPassword->setFocus();
            return true;
        }
        return !LoginInput::userNameAccepts(c);
    }
    if (c == QLatin1Char('\r')) {
        StartLogin();
        return true;
    }
    return !LoginInput::passwordAccepts(c);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtUserName || watched == txtPassword) && event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
    if (watched == Label1) {
        switch (event->type()) {
        case QEvent::Enter: {
            QFont f = Label1->font();
            f.setUnderline(true);
            Label1->setFont(f);
            return false;
        }
        case QEvent::MouseButtonPress:
            // Taking the press keeps it from passing on to the form, where mousePressEvent would
            // start dragging the window.
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Label1_Click();
            return true;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, background_);
}

void frmLogin::GetAxis(const QPoint& pos)
{
    // The window is moved, never resized: only the grip point is recorded.
    dragOffset_ = pos;
    // systemMove_ is reset here as well as in Release, because the window system may keep the
    // release of a drag it handles to itself.
    dragging_ = true;
    systemMove_ = false;
}

void frmLogin::ResizeForm(const QPoint& globalPos, Qt::MouseButtons buttons)
{
    if (dragging_ && (buttons & Qt::LeftButton))
        FormDrag(globalPos);
}

void frmLogin::FormDrag(const QPoint& globalPos)
{
    // The window system moves the window where it can; elsewhere it follows the pointer.
    if (systemMove_)
        return;
    // Once the window system has accepted the move, later mouse moves return early above. If it
    // refuses, each move places the window by hand.
    if (QWindow* w = windowHandle(); w && w->startSystemMove()) {
        systemMove_ = true;
        return;
    }
    // The window has no frame, so its position and its client origin coincide: gripped at (100,
    // 20) with the pointer at (600, 400), it goes to (500, 380).
    move(globalPos - dragOffset_);
}

void frmLogin::Release()
{
    dragging_ = false;
    systemMove_ = false;
}

void frmLogin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        GetAxis(event->position().toPoint());
}

void frmLogin::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        ResizeForm(event->globalPosition().toPoint(), event->buttons());
        return;
    }
    // Moves over a picture button arrive here too, since PictureButton hands them to QWidget,
    // which ignores them. Without the childAt test they would put out the highlight just lit by
    // mouseOver.
    if (!childAt(event->position().toPoint()))
        formMouseOver();
}

void frmLogin::mouseReleaseEvent(QMouseEvent*)
{
    Release();
}

void frmLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Closing this window ends the program just as pbBatal does, so code that only wants it out of
    // sight must hide it instead.
    ctx_.endProgram();
}
