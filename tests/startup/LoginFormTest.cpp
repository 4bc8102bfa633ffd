/*
 * Checks the login form from the typed character to the first line on the wire. Plain tests cover
 * the character rules and the command line parser. The fixture tests open a form, drive it through
 * keys, StartLogin or emitted button signals, and then read its widgets, the message boxes
 * gathered in h.boxes and the text the fake server received. Whatever drives the form has to come
 * after open(), which sets the login pointer.
 */
#include "LoginFixture.h"

#include "net/Connection.h"
#include "platform/SingleInstanceLock.h"
#include "startup/LoginInput.h"
#include "startup/PictureButton.h"

#include <QApplication>
#include <QClipboard>
#include <QTcpServer>
#include <QTest>

// Needs open() first, since login is null until then. The keys pass through the boxes' own rules,
// so a refused character would be missing from the line sent, and they add to text already in a
// box. The click is emitted as a signal, so no mouse position matters.
void LoginFixture::logIn(const QString& user, const QString& password)
{
    QTest::keyClicks(login->txtUserName, user);
    QTest::keyClicks(login->txtPassword, password);
    emit login->pbLogin->clicked();
}

namespace {

// Read from the context instead of written out, so the expected login lines hold for whatever id
// the context carries.
std::string machineId(const ClientHarness& h)
{
    return h.ctx.g.MachineId;
}

} // namespace

TEST(LoginInput, CharacterRulesOfBothBoxes)
{
    for (QChar c : QStringLiteral("azAZ09 "))
        EXPECT_TRUE(LoginInput::userNameAccepts(c)) << c.toLatin1();
    // Control characters and letters beyond ASCII are refused along with punctuation. U+0130 and
    // U+212A have lower-case forms that begin with a plain i and k, so a rule that lower-cased
    // before comparing could let them in.
    for (QChar c : QStringLiteral(";'\"-_.@\b\r\x16\u00e9\u0130\u212a"))
        EXPECT_FALSE(LoginInput::userNameAccepts(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("aZ9 -_.@\b!#\u00e9"))
        EXPECT_TRUE(LoginInput::passwordAccepts(c)) << int(c.unicode());
    // The semicolon separates the fields of the login line, so one inside a password would shift
    // every field after it.
    for (QChar c : QStringLiteral(";'\""))
        EXPECT_FALSE(LoginInput::passwordAccepts(c)) << c.toLatin1();
}

TEST(LoginInput, AutoLoginNeedsExactlyOneMark)
{
    struct Case
    {
        QString line;
        // Whether the line must parse; user and password are compared only when it does.
        bool login;
        QString user, password;
    };
    // The mark is the pair {} and has to occur exactly once. What stands before it is the user and
    // what follows is the password, inner spaces included. Either side may be empty: "budi{}"
    // gives the user budi and an empty password, while "{}{}" holds two marks and gives nothing.
    const std::vector<Case> cases = {
        {QStringLiteral("budi{}rahasia1"), true, QStringLiteral("budi"), QStringLiteral("rahasia1")},
        {QStringLiteral("Budi Santoso{}pass word"), true, QStringLiteral("Budi Santoso"),
         QStringLiteral("pass word")},
        {QStringLiteral("{}rahasia1"), true, QString(), QStringLiteral("rahasia1")},
        {QStringLiteral("budi{}"), true, QStringLiteral("budi"), QString()},
        {QString(), false, {}, {}},
        {QStringLiteral("budi rahasia1"), false, {}, {}},
        {QStringLiteral("budi{rahasia1}"), false, {}, {}},
        {QStringLiteral("budi{}rahasia{}1"), false, {}, {}},
        {QStringLiteral("{}{}"), false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto got = LoginInput::parseAutoLogin(c.line);
        ASSERT_EQ(got.has_value(), c.login) << c.line.toStdString();
        if (got) {
            EXPECT_EQ(got->user, c.user);
            EXPECT_EQ(got->password, c.password);
        }
    }
    // The first argument, the program name, is dropped and the others are joined with single
    // spaces, so a mark given as its own argument keeps a space on both sides.
    EXPECT_EQ(LoginInput::commandLineOf({QStringLiteral("kelvira"), QStringLiteral("budi"),
                                         QStringLiteral("{}"), QStringLiteral("x")}),
              QStringLiteral("budi {} x"));
}

TEST_F(LoginFixture, LoadShowsTheVersionAndTheFormTakesInput)
{
    open();
    EXPECT_EQ(login->lblVers->text(), QStringLiteral("v1.6.3"));
    EXPECT_EQ(login->lblVers->palette().color(QPalette::Window), QColor(72, 118, 163));
    EXPECT_EQ(login->statusbar1->palette().color(QPalette::Window), QColor(77, 0, 0));
    EXPECT_EQ(login->size(), QSize(354, 184));
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Kelvira"));
    EXPECT_TRUE(login->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(login->cmdOk->isEnabled());
    EXPECT_EQ(h.ctx.g.DisplayMode, 2);
    EXPECT_TRUE(h.ctx.hasTemp());
    EXPECT_TRUE(h.ctx.temp().Timer1.isActive());
    // Timer1 is already active here, so this wait also shows that its ticks alone open no
    // connection.
    EXPECT_FALSE(h.server.waitForClient(200)) << "no connection before a login";
}

TEST_F(LoginFixture, TypedCharactersFollowTheBoxRules)
{
    open();
    // Of the eight characters typed, the semicolon and the hyphen are dropped, which leaves six.
    QTest::keyClicks(login->txtUserName, QStringLiteral("Bu;d-i 7"));
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("Budi 7"));
    QTest::keyClick(login->txtUserName, Qt::Key_Backspace); // Backspace is refused too
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("Budi 7"));
    QTest::keyClick(login->txtUserName, Qt::Key_Left); // keys that type nothing still work
    // Left put the cursor before the 7, so Delete removes that digit and the space before it
    // stays.
    QTest::keyClick(login->txtUserName, Qt::Key_Delete);
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("Budi "));

    QTest::keyClicks(login->txtPassword, QStringLiteral("a;b'c\"d!"));
    EXPECT_EQ(login->txtPassword->text(), QStringLiteral("abcd!"));
    QTest::keyClick(login->txtPassword, Qt::Key_Backspace);
    EXPECT_EQ(login->txtPassword->text(), QStringLiteral("abcd"));

    // Length limits.
    QTest::keyClicks(login->txtPassword, QStringLiteral("efghijklmnopqrs"));
    // Four characters were in the box and fifteen more were typed; the text stops at 12 instead of
    // reaching 19.
    EXPECT_EQ(login->txtPassword->text().size(), 12);
    QTest::keyClicks(login->txtUserName, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    // Five characters plus 26 typed would make 31; the box stops at 20.
    EXPECT_EQ(login->txtUserName->text().size(), 20);

    // Pasted text keeps to the same rules: a refused character refuses the whole piece.
    login->txtPassword->clear();
    QApplication::clipboard()->setText(QStringLiteral("ab;cd"));
    login->txtPassword->paste();
    EXPECT_TRUE(login->txtPassword->text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("abcd"));
    login->txtPassword->paste();
    EXPECT_EQ(login->txtPassword->text(), QStringLiteral("abcd"));
}

TEST_F(LoginFixture, KeysThatTypeNothingEditBothBoxes)
{
    // Key presses as X11 delivers them: Delete carries "\x7f", Ctrl+A "\x01", cursor keys no text.
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Travels with the key as the event's text. A rule that looked at the text alone could
        // take the codes of Delete and Ctrl+A for refused characters and swallow the key.
        QString text;
    };
    const Press Home{Qt::Key_Home, Qt::NoModifier, {}};
    const Press End{Qt::Key_End, Qt::NoModifier, {}};
    const Press Right{Qt::Key_Right, Qt::NoModifier, {}};
    const Press Delete{Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")};
    const Press SelectAll{Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")};
    const Press ShiftHome{Qt::Key_Home, Qt::ShiftModifier, {}};
    const Press TypeX{Qt::Key_X, Qt::NoModifier, QStringLiteral("x")};
    struct Case
    {
        bool password;
        std::vector<Press> presses;
        QString expected;
    };
    // Every case starts from "abcd". In the second, Home and Right put the cursor after the a,
    // Delete takes the b, and End and x append, which gives "acdx".
    const std::vector<Case> cases = {
        {false, {Home, Delete}, QStringLiteral("bcd")},
        {false, {Home, Right, Delete, End, TypeX}, QStringLiteral("acdx")},
        {false, {SelectAll, TypeX}, QStringLiteral("x")},
        {false, {ShiftHome, Delete}, QString()},
        {true, {Home, Delete}, QStringLiteral("bcd")},
        {true, {SelectAll, Delete}, QString()},
    };
    open();
    for (const Case& c : cases) {
        QLineEdit* box = c.password ? login->txtPassword : login->txtUserName;
        // setText replaces what the previous case left and puts the cursor at the end, so the
        // cases do not depend on each other and Shift+Home selects the whole text.
        box->setText(QStringLiteral("abcd"));
        for (const Press& p : c.presses)
            QTest::sendKeyEvent(QTest::Click, box, p.key, p.text, p.modifiers);
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(box->text(), c.expected) << (c.password ? "password " : "user name ") << &c - &cases[0];
    }
}

TEST_F(LoginFixture, EnterMovesOnFromTheNameAndLogsInFromThePassword)
{
    open();
    // A widget has the focus only while its window is the active one, so hasFocus() below depends
    // on this.
    QApplication::setActiveWindow(login);
    login->txtUserName->setFocus();
    QTest::keyClicks(login->txtUserName, QStringLiteral("budi"));
    QTest::keyClick(login->txtUserName, Qt::Key_Return);
    EXPECT_TRUE(login->txtPassword->hasFocus());
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("budi"));

    QTest::keyClicks(login->txtPassword, QStringLiteral("rahasia1"));
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
    EXPECT_FALSE(login->cmdOk->isEnabled());
    ASSERT_TRUE(h.server.waitForClient());
    // After "i:" come the name, the password, 36, the machine id and the program's word, joined by
    // semicolons in this order.
    EXPECT_EQ(h.server.nextReceived(), "i:budi;rahasia1;36;" + machineId(h) + ";kelvira");

    // Enter again while the login runs does nothing.
    login->StartLogin();
    QTest::keyClick(login->txtPassword, Qt::Key_Return);
    // nextReceived already took the first login line, so anything drained here would come from a
    // second attempt.
    EXPECT_TRUE(h.server.drain(300).empty());
}

TEST_F(LoginFixture, NameIsSentAsTypedAndKeptInLowerCase)
{
    open();
    logIn(QStringLiteral(" Budi Santoso"), QStringLiteral("Rahasia 1"));
    ASSERT_TRUE(h.server.waitForClient());
    EXPECT_EQ(h.server.nextReceived(), "i: Budi Santoso;Rahasia 1;36;" + machineId(h) + ";kelvira");
    // The line sent keeps the leading space and the capitals, while the copy in the context is
    // trimmed and lower-cased.
    EXPECT_EQ(h.ctx.g.UserName, "budi santoso");
    EXPECT_FALSE(h.ctx.g.RegistrationMode);
    // Look 2 is the disabled look; 1 is lit by the mouse and 0 is neither.
    EXPECT_EQ(login->pbLogin->look(), 2);
    EXPECT_FALSE(login->txtUserName->isEnabled());
    EXPECT_FALSE(login->txtPassword->isEnabled());
    EXPECT_FALSE(login->cmdDaftar->isEnabled());
    EXPECT_EQ(login->statusbar1->text(), QStringLiteral(" Terhubung ke server..."));
}

TEST_F(LoginFixture, EmptyNameOrPasswordIsRefusedWithANotice)
{
    struct Case
    {
        QString user, password;
        const char* notice;
        // Object name of the box that must hold the focus after the notice.
        const char* focus;
    };
    // Three spaces count as empty in both boxes although the character rules let spaces in. The
    // focus goes to the box that still has to be filled.
    const std::vector<Case> cases = {
        {QString(), QStringLiteral("rahasia1"), "Silakan isi username Anda", "txtUserName"},
        {QStringLiteral("   "), QStringLiteral("rahasia1"), "Silakan isi username Anda", "txtUserName"},
        {QStringLiteral("budi"), QString(), "Silakan isi password Anda", "txtPassword"},
        {QStringLiteral("budi"), QStringLiteral("   "), "Silakan isi password Anda", "txtPassword"},
    };
    open();
    // Without an active window focusWidget() returns null, and the focus check below would
    // dereference it.
    QApplication::setActiveWindow(login);
    for (const Case& c : cases) {
        login->txtUserName->setText(c.user);
        login->txtPassword->setText(c.password);
        // All cases share one form and one list of boxes, so clearing it makes a size of 1 mean
        // one notice for this attempt.
        h.boxes.clear();
        login->StartLogin();
        ASSERT_EQ(h.boxes.size(), 1u);
        EXPECT_EQ(h.boxes[0].text, c.notice);
        EXPECT_EQ(h.boxes[0].title, "Error");
        EXPECT_EQ(h.boxes[0].style, 16);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_TRUE(login->cmdOk->isEnabled());
    }
    // Checked once after the loop, so a connection made by any of the cases would show here.
    EXPECT_FALSE(h.server.waitForClient(300)) << "nothing is sent";
}

TEST_F(LoginFixture, CommandLineWithOneMarkLogsInBeforeTheFormShows)
{
    // The longest password the server takes goes out whole.
    open(QStringLiteral("Budi{}rahasia12345"));
    EXPECT_EQ(login->txtUserName->text(), QStringLiteral("Budi"));
    EXPECT_FALSE(login->cmdOk->isEnabled());
    ASSERT_TRUE(h.server.waitForClient());
    // The password has 12 characters, exactly the limit of its box, so a smaller limit would show
    // up here as a shortened line.
    EXPECT_EQ(h.server.nextReceived(), "i:Budi;rahasia12345;36;" + machineId(h) + ";kelvira");
    EXPECT_EQ(h.ctx.g.UserName, "budi");
}

TEST_F(LoginFixture, CommandLineWithoutExactlyOneMarkOnlyShowsTheForm)
{
    for (const QString& line : {QStringLiteral("budi rahasia1"), QStringLiteral("budi{}rahasia{}1")}) {
        // A harness for each line keeps the boxes and connections of one from counting for the
        // other. The form is built by hand because open() always uses the fixture's own context.
        ClientHarness fresh;
        auto* form = new frmLogin(fresh.ctx, line);
        fresh.ctx.adoptWindow(form);
        form->instanceLockPath = lockDir.filePath(QStringLiteral("other.lock"));
        form->Form_Load();
        EXPECT_TRUE(form->txtUserName->text().isEmpty());
        EXPECT_TRUE(form->cmdOk->isEnabled());
        EXPECT_TRUE(fresh.boxes.empty());
        EXPECT_FALSE(fresh.server.waitForClient(300)) << line.toStdString();
        // The form goes before the context it refers to, which is destroyed at the end of this
        // pass. Its lock goes with it, so the next line can load on the same path.
        delete form;
    }
}

TEST_F(LoginFixture, SecondInstanceEndsSilentlyDuringLoad)
{
    // Takes the very path that open() hands to the form, so the form finds the lock held. With
    // another file name it would load normally.
    platform::SingleInstanceLock running(lockDir.filePath(QStringLiteral("kelvira.lock")));
    ASSERT_TRUE(running.acquire());
    // The command line asks for an automatic login, so a load that ran on past the held lock would
    // show up as a connection.
    open(QStringLiteral("budi{}rahasia1"));
    EXPECT_TRUE(h.ctx.programEnded());
    EXPECT_EQ(h.quitCount, 1);
    EXPECT_TRUE(h.boxes.empty());
    EXPECT_FALSE(h.server.waitForClient(300)) << "no login from the second instance";
}

TEST_F(LoginFixture, FailedConnectionIsReportedOnceAndTheFormTakesInputAgain)
{
    // A port where nobody listens.
    QTcpServer probe;
    // With no port given the system picks a free one. It is noted and the server closed again, so
    // a connection to it finds no listener.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    h.ctx.g.ServerPort = probe.serverPort();
    probe.close();

    open();
    EXPECT_FALSE(login->statusbar1->isVisible()) << "no status before a login";
    logIn(QStringLiteral("budi"), QStringLiteral("rahasia1"));
    // The failure comes from a later poll tick and not from the click itself, so the box has to be
    // waited for.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !h.boxes.empty(); }));
    ClientHarness::pump(500); // several more poll ticks
    // The player sees what the poll reports, where the form shows it.
    EXPECT_TRUE(login->statusbar1->isVisible());
    // isVisible() is true even for a child placed outside its parent's area, so the position is
    // checked too.
    EXPECT_TRUE(login->rect().contains(login->statusbar1->geometry()));
    // A failure reported on every tick would have left several boxes by now.
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda");
    EXPECT_EQ(h.boxes[0].title, "Error");
    EXPECT_EQ(h.boxes[0].owner, login);
    EXPECT_EQ(login->statusbar1->text(),
              QStringLiteral("Tidak dapat terkoneksi, silakan periksa koneksi internet Anda"));
    EXPECT_TRUE(login->cmdOk->isEnabled());
    EXPECT_TRUE(login->txtUserName->isEnabled());
    EXPECT_TRUE(login->txtPassword->isEnabled());
    EXPECT_EQ(login->pbLogin->look(), 0);
    EXPECT_FALSE(login->sendUNPass);
    EXPECT_FALSE(h.ctx.programEnded());

    // A new attempt works once the server is there.
    h.ctx.g.ServerPort = h.server.port();
    // The port is taken anew for each attempt, and the failed one left name and password in their
    // boxes, so nothing has to be typed again.
    login->StartLogin();
    ASSERT_TRUE(h.server.waitForClient());
    EXPECT_EQ(h.server.nextReceived(), "i:budi;rahasia1;36;" + machineId(h) + ";kelvira");
}

TEST_F(LoginFixture, PictureButtonLooksFollowTheMouseAndTheLoginState)
{
    open();
    emit login->pbLogin->mouseOver();
    EXPECT_EQ(login->pbLogin->look(), 1);
    emit login->pbBatal->mouseOver();
    EXPECT_EQ(login->pbBatal->look(), 1);
    // Lighting one button puts the one lit before it back to 0.
    EXPECT_EQ(login->pbLogin->look(), 0);
    emit login->pbDaftar->mouseOver();
    EXPECT_EQ(login->pbDaftar->look(), 1);

    // While a login runs the login button keeps its disabled look.
    logIn(QStringLiteral("budi"), QStringLiteral("rahasia1"));
    // Outside a login, hovering this button would set look 1 and hovering another would set it
    // back to 0. Neither of these, nor losing the focus, may change the 2 while the login runs.
    emit login->pbLogin->mouseOver();
    emit login->pbLogin->focusLost();
    emit login->pbBatal->mouseOver();
    EXPECT_EQ(login->pbLogin->look(), 2);
    EXPECT_EQ(login->pbBatal->look(), 1);

    // Cancelling works in the middle of a login: it ends the program without waiting for the
    // server.
    emit login->pbBatal->clicked();
    EXPECT_TRUE(h.ctx.programEnded());
}

// The pointer lit "Daftar" on its way to the click; when the window it opened closes, the
// login window comes back with no button lit. Enter on a focused picture button presses it.
TEST_F(LoginFixture, BackFromRegistrationNoButtonStaysLit)
{
    open();
    int opened = 0;
    // Takes the place of opening the real window. It counts the calls and disables the login form,
    // the state the form is in while registration is open.
    login->openRegistration = [&] {
        ++opened;
        login->setEnabled(false);
    };
    emit login->pbDaftar->mouseOver();
    emit login->pbDaftar->clicked();
    ASSERT_EQ(opened, 1);
    // Being disabled does not reset the look; only the return to enabled below does.
    EXPECT_EQ(login->pbDaftar->look(), 1);
    login->setEnabled(true); // the registration window closed
    EXPECT_EQ(login->pbDaftar->look(), 0);
    EXPECT_EQ(login->pbBatal->look(), 0);
    EXPECT_EQ(login->pbLogin->look(), 0);

    login->setEnabled(true);
    login->pbDaftar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(login->pbDaftar, Qt::Key_Return);
    // The count rises from 1 to 2, so Return on the focused button takes the same path as a click.
    EXPECT_EQ(opened, 2);
}

TEST_F(LoginFixture, DraggingTheBackgroundMovesTheBorderlessWindow)
{
    open();
    login->move(100, 100);
    const QPoint grip(60, 90); // background, away from every control
    // A control at this point would mean the grip is no longer background, so a changed layout
    // stops the test here instead of failing later on the position.
    ASSERT_EQ(login->childAt(grip), nullptr);
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        // A move names no button as its cause; the buttons argument tells which are held. The
        // global point is worked out when the event is sent, so it follows the window as it moves.
        QMouseEvent e(type, local, login->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(login, &e);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // With the window at (100, 100) the press was at (160, 190) on the screen and this move is at
    // (190, 210). The difference of (30, 20) takes the window to (130, 120).
    send(QEvent::MouseMove, grip + QPoint(30, 20), Qt::LeftButton);
    // Once the window has moved, the same local point lies at (220, 230) on the screen; the
    // release must not add that as a further move.
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 20), Qt::NoButton);
    EXPECT_EQ(login->pos(), QPoint(130, 120));
    EXPECT_EQ(login->size(), QSize(354, 184)) << "moved, never resized";

    // Without the button held, moving over the background only resets the looks.
    emit login->pbBatal->mouseOver();
    send(QEvent::MouseMove, grip + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(login->pos(), QPoint(130, 120));
    EXPECT_EQ(login->pbBatal->look(), 0);
}
