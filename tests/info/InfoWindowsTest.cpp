// The announcement, keyboard help, card-reading rules and about windows, and the table
// window's menu items that open them.
#include "app/InfoWays.h"
#include "info/InfoPlacement.h"
#include "info/InfoTexts.h"
#include "info/frmAbout.h"
#include "info/frmKeyBoard.h"
#include "info/frmOptions.h"
#include "info/frmPengumuman.h"
#include "info/frmRumus.h"
#include "support/ContextHarness.h"
#include "table/frmPlay.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A plain window at a fixed place that serves as owner for the windows under test. It is shown
// because their placement is compared with its real frame on the screen.
struct TableStandIn
{
    QWidget table;
    TableStandIn()
    {
        table.setGeometry(40, 30, 560, 420);
        table.show();
    }
};

} // namespace

TEST(Announcement, ProductNameRewrite)
{
    // The rewrite is case-sensitive and replaces every occurrence, even two joined without a
    // space. It needs the name unbroken, so "Morvad a" stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Selamat datang di Morvada", "Selamat datang di Kelvira"},
        {"morvada dan MORVADA tetap", "morvada dan MORVADA tetap"},
        {"MorvadaMorvada; Morvada>", "KelviraKelvira; Kelvira>"},
        {"Morvad a", "Morvad a"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(InfoTexts::announcementShown(in), out) << in;
}

TEST(Announcement, WindowShowsTheTextPlainAndGivesTheTableBack)
{
    TableStandIn s;
    // The bytes \xe9 are Latin-1 for an accented e. The stored text keeps them as single bytes,
    // while the text box has to show the decoded character.
    std::string text = "<b>Promo</b> Morvada \xe9t\xe9";
    int redraws = 0;
    frmPengumuman* w = frmPengumuman::openWindow(text, &s.table, [&] { ++redraws; });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text, "<b>Promo</b> Kelvira \xe9t\xe9"); // stored back
    // The tags come back as typed, which shows that the box took the text as plain text and did
    // not read it as HTML.
    EXPECT_EQ(w->Text1->toPlainText(), QString::fromUtf8("<b>Promo</b> Kelvira \u00e9t\u00e9"));
    EXPECT_EQ(w->Text1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w->Text1->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(s.table.isEnabled());
    // In Qt, disabling a widget also reaches its children, so the window has to be enabled in its
    // own right while its owner is off.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->size(), QSize(482, 282));

    // Opening again while it shows reuses the window.
    EXPECT_EQ(frmPengumuman::openWindow(text, &s.table, [&] { ++redraws; }), w);

    QTest::keyClick(w, Qt::Key_Return); // "OK" is the default button
    EXPECT_EQ(frmPengumuman::of(&s.table), nullptr);
    EXPECT_TRUE(s.table.isEnabled());
    // The count was 1 after the first opening; reopening and closing together add two more.
    EXPECT_EQ(redraws, 3);
}

TEST(Placement, HelpWindowsByDisplayMode)
{
    const QRect owner(100, 50, 560, 420);
    const QSize help(370, 388);
    // QRect::right() is the last column inside, here 100 + 560 - 1 = 659, so the window beside the
    // owner starts at 660 and shares its top, 50.
    EXPECT_EQ(InfoPlacement::besideOrCentred(2, owner, help), QPoint(660, 50));
    // Centring gives 100 + (560 - 370) / 2 = 195 across and 50 + (420 - 388) / 2 = 66 down.
    for (int mode : {3, 4})
        EXPECT_EQ(InfoPlacement::besideOrCentred(mode, owner, help), QPoint(195, 66)) << mode;
    // A window larger than its owner goes above and left of it.
    EXPECT_EQ(InfoPlacement::centredOver(owner, QSize(760, 620)), QPoint(0, -50));
}

TEST(Placement, HelpWindowsOpenBesideOrOverTheUsableTable)
{
    struct Case
    {
        int mode;
        bool beside;
    };
    for (const Case c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.mode);
        TableStandIn s;
        // The frame geometry includes any title bar and border, so a window placed beside it does
        // not cover them.
        const QRect owner = s.table.frameGeometry();
        QWidget* windows[] = {frmKeyBoard::openWindow(&s.table, c.mode),
                              frmRumus::openWindow(&s.table, c.mode)};
        for (QWidget* w : windows) {
            SCOPED_TRACE(w->objectName().toStdString());
            const QPoint expected = c.beside ? QPoint(owner.right() + 1, owner.top())
                                             : InfoPlacement::centredOver(owner, w->size());
            EXPECT_EQ(w->pos(), expected);
            // Unlike the announcement, the help windows leave the table in use, so a player can
            // read them during a game.
            EXPECT_TRUE(s.table.isEnabled());
        }
    }
}

TEST(InfoWindows, RulesHeightFollowsThePictureShown)
{
    TableStandIn s;
    frmRumus* w = frmRumus::openWindow(&s.table, 2);
    EXPECT_TRUE(w->Option1[0]->isChecked());
    // The two heights come to 626 and 414 pixels. Each belongs to one picture, and the window
    // takes it over when that picture is chosen.
    EXPECT_EQ(w->height(), 9390 / 15);
    EXPECT_FALSE(w->Image1->isHidden());
    EXPECT_TRUE(w->Image2->isHidden());
    EXPECT_FALSE(w->Image1->pixmap().isNull());

    // Going through both choices twice shows that the height is set anew each time and does not
    // drift from the previous one.
    for (int round = 0; round < 2; ++round) {
        w->Option1[1]->click();
        EXPECT_EQ(w->height(), 6210 / 15);
        EXPECT_TRUE(w->Image1->isHidden());
        EXPECT_FALSE(w->Image2->isHidden());
        w->Option1[0]->click();
        EXPECT_EQ(w->height(), 9390 / 15);
    }
    // The picture shown fits the window.
    EXPECT_LE(w->Image1->geometry().bottom(), w->height());
}

TEST(InfoWindows, KeyboardHelpHasTwelveAlignedEntries)
{
    // Names and keys are two separate texts read side by side, so both need twelve entries with
    // the same spacing. A stray line break inside one entry would shift all the entries below it
    // against the other text.
    for (const QString& text : {InfoTexts::keyboardNames(), InfoTexts::keyboardKeys()}) {
        const QStringList entries = text.split(QStringLiteral("\r\n\r\n"));
        EXPECT_EQ(entries.size(), 12);
        EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
        for (const QString& e : entries)
            EXPECT_FALSE(e.isEmpty() || e.contains(QLatin1Char('\n')));
    }
    EXPECT_TRUE(InfoTexts::keyboardNames().endsWith(QStringLiteral("Gantung")));
    EXPECT_TRUE(InfoTexts::keyboardKeys().endsWith(QStringLiteral(":    [F4]")));
}

TEST(InfoWindows, AboutLinkAndVersion)
{
    TableStandIn s;
    frmAbout* w = frmAbout::openWindow(&s.table);
    QStringList opened;
    // Replacing the opener records the target instead of handing it to the desktop, so the click
    // starts no browser.
    w->openDocument = [&](const QString& target) { opened << target; };
    EXPECT_EQ(w->lblVers->text(), "v1.6.3");
    EXPECT_FALSE(s.table.isEnabled());
    EXPECT_EQ(w->pos(), InfoPlacement::centredOver(s.table.frameGeometry(), w->size()));

    QTest::mouseClick(w->Label1, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(InfoTexts::WebPage)});

    w->cmdOK->click();
    EXPECT_TRUE(s.table.isEnabled());
}

TEST(InfoWindows, TableMenuItemsOpenTheirWindows)
{
    ContextHarness h;
    app::installInfoWays(h.ctx);
    frmPlay& play = frmPlay::get(h.ctx);
    play.show();
    // The text is set before its menu item is triggered. Opening the announcement stores the
    // rewritten text back in the globals, which the last check reads.
    h.ctx.g.AnnouncementText = "Morvada buka";

    struct Case
    {
        QAction* item;
        const char* window;
        bool tableDisabled;
    };
    // The flag tells whether the window holds the table: options, announcement and about do, while
    // rules and keyboard help leave it enabled.
    const Case cases[] = {
        {play.mnPilihan, "frmOptions", true},  {play.mnPengumuman, "frmPengumuman", true},
        {play.mnRumus, "frmRumus", false},     {play.mnuHelpKeyb, "frmKeyBoard", false},
        {play.mnuHelpAbout, "frmAbout", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.item->trigger();
        // The lookup goes by object name among the table's direct children, so each window must be
        // parented to the table and carry its class name.
        QWidget* w = play.findChild<QWidget*>(QString::fromLatin1(c.window), Qt::FindDirectChildrenOnly);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(play.isEnabled(), !c.tableDisabled);
        w->close();
        EXPECT_TRUE(play.isEnabled());
        // No event loop runs between the cases, so deletions put off by closing are carried out
        // here, before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(h.ctx.g.AnnouncementText, "Kelvira buka");
}
