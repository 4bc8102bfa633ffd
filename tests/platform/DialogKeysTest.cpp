// Enter presses the button that has the focus, in every window with buttons, and no other
// button: not the window's default one, not the one the Enter chain of its boxes ends on.
#include "platform/DialogKeys.h"
#include "account/frmBank.h"
#include "account/frmBankTeman.h"
#include "account/frmDaftar.h"
#include "account/frmKonfirmDepo.h"
#include "account/frmLupaPass.h"
#include "account/frmPassword.h"
#include "account/frmPoin.h"
#include "app/Catalogue.h"
#include "app/InfoWays.h"
#include "info/frmAbout.h"
#include "info/frmChat.h"
#include "info/frmOptions.h"
#include "info/frmPengumuman.h"
#include "lobby/ListText.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyGrid.h"
#include "lobby/ShowTableList.h"
#include "lobby/frmTables.h"
#include "support/ClientHarness.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// A connected client with a user name and the two windows that the forms open over. Each button
// press gets a Fixture of its own, so whatever the press changes cannot reach the next one.
struct Fixture
{
    ClientHarness h;
    QMainWindow table; // stands in for the table window
    QWidget login;     // stands in for the login window
    // Holds the settings file of the options window and is removed together with the fixture.
    QTemporaryDir dir;
    std::string announcement = "Selamat datang";

    Fixture()
    {
        // EXPECT, not ASSERT: the ASSERT macros return from the function, which does not compile
        // in a constructor. A failed connection is thus reported while construction goes on.
        EXPECT_TRUE(h.connect());
        table.resize(800, 600);
        table.show();
        h.ctx.tableWindow = &table;
        h.ctx.g.UserName = "budi";
        login.resize(300, 200);
        login.show();
    }
};

// open builds the window, brings it to the state in which its buttons can be pressed, and returns
// it. skipped holds object names, which are compared with those of the buttons found.
struct WindowCase
{
    const char* name;
    std::function<QWidget*(Fixture&)> open;
    std::vector<const char*> skipped; // buttons that leave the program (a browser)
};

// Sends a reply with one history row and runs the event loop until cmdOK is enabled, since a
// disabled button would be left out of the test. A window without a cmdOK ends the wait at once.
QWidget* withHistory(Fixture& f, QWidget* window)
{
    f.h.server.send("o:1;5550001234;0;2018-03-14 10:05:00|DEP|budi|150000|#");
    ClientHarness::waitFor([&] {
        return !window->findChild<QPushButton*>(QStringLiteral("cmdOK")) ||
               window->findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled();
    });
    return window;
}

// Each open function runs once to list the buttons and once more for each button, every time with
// a new Fixture, so it must not count on anything left from an earlier run. Registration and
// password reset open over the login window.
const WindowCase Windows[] = {
    {"registration",
     [](Fixture& f) -> QWidget* { return frmDaftar::openWindow(f.h.ctx, f.h.ctx, &f.login); }},
    {"password reset",
     [](Fixture& f) -> QWidget* { return frmLupaPass::openWindow(f.h.ctx, f.h.ctx, &f.login); }},
    {"password change",
     [](Fixture& f) -> QWidget* { return frmPassword::openWindow(f.h.ctx, f.h.ctx, &f.table); }},
    {"withdrawal",
     [](Fixture& f) -> QWidget* { return withHistory(f, frmBank::openWindow(f.h.ctx, f.h.ctx, &f.table)); }},
    {"transfer",
     [](Fixture& f) -> QWidget* {
         return withHistory(f, frmBankTeman::openWindow(f.h.ctx, f.h.ctx, &f.table));
     }},
    {"deposit confirmation",
     [](Fixture& f) -> QWidget* {
         frmKonfirmDepo& form = frmKonfirmDepo::get(f.h.ctx, f.h.ctx, &f.table);
         form.openWindow(&f.table);
         return &form;
     }},
    {"bonus credit",
     [](Fixture& f) -> QWidget* {
         frmPoin* form = frmPoin::openWindow(f.h.ctx, f.h.ctx, &f.table);
         f.h.server.send("bnc:1500");
         // cmdTransfer has to be enabled before the buttons are listed, or Enter on it would go
         // untested.
         ClientHarness::waitFor([&] { return form->cmdTransfer->isEnabled(); });
         return form;
     },
     {"cmdPetunjuk"}},
    {"options",
     [](Fixture& f) -> QWidget* {
         return frmOptions::openWindow(app::tableOptions(f.h.ctx, f.dir.filePath("setting.dat")), &f.table);
     }},
    {"announcement",
     [](Fixture& f) -> QWidget* { return frmPengumuman::openWindow(f.announcement, &f.table, [] {}); }},
    {"about", [](Fixture& f) -> QWidget* { return frmAbout::openWindow(&f.table); }},
    {"chat",
     [](Fixture& f) -> QWidget* {
         frmChat& chat = frmChat::get(f.h.ctx, f.h.ctx, &f.table);
         chat.show();
         return &chat;
     }},
    {"lobby",
     [](Fixture& f) -> QWidget* {
         Global::ShowTableList(f.h.ctx);
         // The request is taken from the server first; the answer is then dispatched directly and
         // not through the socket, so it has been handled by the time the window is returned.
         EXPECT_TRUE(f.h.server.expect("a:500"));
         frmTables* lobby = Lobby::of(f.h.ctx).window;
         MessageHandler::Dispatch(f.h.ctx, "a:" + lobbytest::FreeTables(1, 10));
         return lobby;
     }},
};

// Lists the buttons a user could press now. findChildren also descends into child windows, so the
// comparison with window() keeps out the buttons of any dialog that belongs to this one.
std::vector<QPushButton*> enabledButtons(QWidget* window)
{
    std::vector<QPushButton*> out;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isEnabled() && b->isVisible() && b->window() == window)
            out.push_back(b);
    return out;
}

} // namespace

class EnterOnFocusedButton : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(EnterOnFocusedButton, PressesThatButtonOnly)
{
    const WindowCase& c = GetParam();
    // Names are kept and not pointers, because these buttons are destroyed with their window. Each
    // name is looked up again in the new windows below.
    std::vector<QString> names;
    {
        // The enclosing block ends this fixture, and its connection, before the loop creates the
        // next one.
        Fixture f;
        QWidget* window = c.open(f);
        ASSERT_NE(window, nullptr);
        for (QPushButton* b : enabledButtons(window))
            if (std::find(c.skipped.begin(), c.skipped.end(), b->objectName().toStdString()) ==
                c.skipped.end())
                names.push_back(b->objectName());
        delete window;
    }
    ASSERT_FALSE(names.empty()) << c.name << ": no button to press";

    // A fresh window for each button: pressing one may close it.
    for (const QString& name : names) {
        Fixture f;
        QWidget* window = c.open(f);
        ASSERT_NE(window, nullptr);
        // Every button gets a spy, disabled and skipped ones included, so a click that Enter
        // passes to the default button is noticed. The map is keyed by object name, so names have
        // to be unique within a window.
        std::map<QString, std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            spies[b->objectName()] = std::make_unique<QSignalSpy>(b, &QPushButton::clicked);
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::TabFocusReason);
        // If the focus were elsewhere, the key press would prove nothing. focusWidget of the
        // window is used because it answers even when the window is not the active one.
        ASSERT_EQ(window->focusWidget(), button) << c.name << " " << name.toStdString();
        QTest::keyClick(button, Qt::Key_Return);
        // The pressed button must count exactly 1: 0 means Enter was ignored, 2 that it was
        // handled twice. A spy keeps its count even if the press destroyed its button.
        for (const auto& [spied, spy] : spies)
            EXPECT_EQ(spy->count(), spied == name ? 1 : 0)
                << c.name << ": Enter on " << name.toStdString() << ", clicks of " << spied.toStdString();
        // A window closed by the press may be waiting for its deferred deletion. Running it now
        // lets the window go while the fixture it refers to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Looked up after the deferred deletions. A lobby that is still there is taken down before
        // the context it was opened with.
        if (Lobby::of(f.h.ctx).window)
            delete Lobby::of(f.h.ctx).window;
        // Marked before endProgram, so the program end finds the connection already closing.
        f.h.ctx.g.ConnectionClosing = true;
        f.h.ctx.endProgram();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, EnterOnFocusedButton, ::testing::ValuesIn(Windows),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "password reset" becomes "password_reset".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The Enter chain of the registration and reset windows ends on OK, with its focus ring
// showing; one more Enter sends the request.
TEST(EnterChain, EndsOnOkThatTheNextEnterPresses)
{
    Fixture f;
    frmDaftar* form = frmDaftar::openWindow(f.h.ctx, f.h.ctx, &f.login);
    form->activateWindow();
    // The rows follow the Enter chain: Enter in one box must move the focus to the box of the next
    // row. Reordering the boxes of the form means reordering these rows.
    const std::pair<QLineEdit*, const char*> typed[] = {
        {form->txtNamaRek, "budi santoso"}, {form->txtNoRek, "5550001234"}, {form->txtNick, "budi9"},
        {form->txtHP, "081234567890"},      {form->txtEmail, "b@x.id"},     {form->txtPass1, "Rahasia9"},
        {form->txtPass2, "Rahasia9"}};
    // Only the first box is focused by hand; from here on Enter alone moves the focus.
    form->txtNamaRek->setFocus();
    for (const auto& [box, text] : typed) {
        ASSERT_EQ(form->focusWidget(), box);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    ASSERT_EQ(form->focusWidget(), form->cmdOk);
    EXPECT_TRUE(form->testAttribute(Qt::WA_KeyboardFocusChange)) << "no focus ring on OK";
    QTest::keyClick(form->cmdOk, Qt::Key_Return);
    // The request has its own field order and letter case: "budi9", typed third, goes out first as
    // "BUDI9", while the password is sent in lower case. Some of the fields were never typed and
    // are filled in by the client.
    EXPECT_EQ(f.h.server.nextReceived(),
              "rb:BUDI9;081234567890;5550001234;BUDI SANTOSO;rahasia9;KELVIRA;b@x.id;BCA;tikus");
    // Removed before the next form opens over the same login window.
    delete form;

    frmLupaPass* reset = frmLupaPass::openWindow(f.h.ctx, f.h.ctx, &f.login);
    reset->txtNamaRek->setFocus();
    QTest::keyClicks(reset->txtNamaRek, "BUDI SANTOSO");
    QTest::keyClick(reset->txtNamaRek, Qt::Key_Return);
    QTest::keyClicks(reset->txtNoRek, "5550001234");
    QTest::keyClick(reset->txtNoRek, Qt::Key_Return);
    ASSERT_EQ(reset->focusWidget(), reset->cmdOk);
    QTest::keyClick(reset->cmdOk, Qt::Key_Return);
    EXPECT_EQ(f.h.server.nextReceived(), "rx:BUDI SANTOSO;5550001234");
    delete reset;
}

// Enter on a focused option button is no press of it: it still means the default button.
TEST(EnterOnOptionButton, PressesTheDefaultButton)
{
    Fixture f;
    frmOptions* options =
        frmOptions::openWindow(app::tableOptions(f.h.ctx, f.dir.filePath("setting.dat")), &f.table);
    QSignalSpy ok(options->cmdOK, &QPushButton::clicked);
    QSignalSpy cancel(options->cmdBatal, &QPushButton::clicked);
    QRadioButton* manual = options->Option2[1];
    // Remembered because Enter must leave the option as it was, whether checked or not.
    const bool wasChecked = manual->isChecked();
    manual->setFocus(Qt::TabFocusReason);
    QTest::keyClick(manual, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(cancel.count(), 0);
    EXPECT_EQ(manual->isChecked(), wasChecked);
    // The click on OK may have left the form waiting for deletion; this runs it while the fixture
    // is alive. options must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
