// Attract mode, the jackpot highlight run, announcements and the song queue.
#include "BoardText.h"
#include "TableFixture.h"
#include "support/SilentWav.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"
#include "platform/AudioPlayer.h"
#include "table/Announcement.h"
#include "table/Controls.h"
#include "table/TableWindow.h"
#include "table/frmPlay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <map>

namespace {} // namespace

class Effects : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        table().music.TimerLagu.stop(); // the tests tick it themselves
    }
    void announce(const std::string& text) { MessageHandler::Dispatch(ctx, "t:" + text); }
    // Runs the running text to its end; returns the number of ticks (bounded).
    int runText()
    {
        int ticks = 0;
        while (table().announcements.TimerMuter.isActive() && ticks < 100000) {
            table().announcements.TimerMuter_Timer();
            ++ticks;
        }
        return ticks;
    }
    static int countStarting(const std::vector<std::string>& shown, const std::string& prefix)
    {
        int n = 0;
        for (const std::string& t : shown)
            n += t.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(Effects, AttractCycleOfElevenTicksShowsTheDemoHand)
{
    join(100, 0);
    ASSERT_FALSE(s.PlayMode);
    ASSERT_TRUE(table().attract.TimerDemo.isActive());
    // Red joker, back, black joker, back, king of diamonds, king of spades, king of clubs.
    const std::vector<int> demo{53, 54, 52, 54, 38, 12, 51};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(view.holders[i].cell, demo[i]) << i;

    struct Tick
    {
        bool logo;
        int cardsShown;
    };
    // The logo for one tick, a pause of three, then the cards left to right; then again.
    const std::vector<Tick> expected{{true, 0},  {true, 0},  {true, 0},  {true, 0},  {false, 1}, {false, 2},
                                     {false, 3}, {false, 4}, {false, 5}, {false, 6}, {false, 7}, {true, 0}};
    for (size_t tick = 0; tick < expected.size(); ++tick) {
        table().attract.TimerDemo_Timer();
        int shown = 0;
        for (const auto& holder : view.holders)
            shown += holder.visible ? 1 : 0;
        EXPECT_EQ(view.logoVisible, expected[tick].logo) << "tick " << tick;
        EXPECT_EQ(shown, expected[tick].cardsShown) << "tick " << tick;
    }
    EXPECT_EQ(view.visibleCells(), std::vector<int>({-1, -1, -1, -1, -1, -1, -1}));

    // Credit arriving ends attract mode.
    g.TableCredit = 100;
    table().attract.disableDemo();
    EXPECT_TRUE(s.PlayMode);
    EXPECT_FALSE(table().attract.TimerDemo.isActive());
    EXPECT_TRUE(view.logoVisible);
}

TEST_F(Effects, JackpotRunStopsOnTheHandsRowAndMovesTheWinUntilTheTransferEnds)
{
    join(500, 1000);
    s.Step = 4;
    s.StepBet = {0, 10, 10, 10, 10};
    s.RoundActive = true;
    s.TableCards = {1, 2, 3, 4, 5, 6, 0};
    MessageHandler::Dispatch(ctx,
                             result({{1, "7"}, {2, "1|2"}, {8, "9990"}, {9, "4321"}, {13, "2"}, {15, "4"}}));
    table().round.NextCardSlot = 6;
    table().round.CardsToDeal = 3;
    for (int i = 0; i < 3; ++i)
        table().round.Timer_DrawCard_Timer();
    ASSERT_TRUE(table().attract.TimerBlink.isActive());
    EXPECT_TRUE(view.jackpotPicture);
    EXPECT_FALSE(view.highlightBar);

    std::vector<int> path;
    for (int tick = 0; tick < 40 && s.JackpotHit; ++tick) {
        table().attract.TimerBlink_Timer();
        path.push_back(s.HighlightRow);
        if (tick == 0) {
            EXPECT_TRUE(view.highlightBar);
        }
    }
    EXPECT_EQ(path, std::vector<int>({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 9, 8, 7, 7}));
    ASSERT_EQ(view.highlightRows.size(), 1u);
    EXPECT_EQ(view.highlightRows[0].row, 7);
    EXPECT_EQ(view.highlightRows[0].value, 0);
    EXPECT_EQ(view.highlightRows[0].valueColour, 2);
    EXPECT_EQ(view.highlightRows[0].name, " STRAIGHT");
    EXPECT_EQ(view.highlightRows[0].nameColour, 3);

    EXPECT_EQ(s.HandCode, 2);
    EXPECT_TRUE(s.JackpotPayMode);
    EXPECT_EQ(s.PayMultiplier[2], 203);
    EXPECT_EQ(s.PayMultiplier[7], 0);
    EXPECT_EQ(s.WinCounter, 203 * 40);
    EXPECT_TRUE(g.WinPending); // waits for the player

    // The new row blinks from now on.
    view.payRows.clear();
    table().attract.TimerBlink_Timer();
    ASSERT_EQ(view.payRows.size(), 1u);
    EXPECT_EQ(view.payRows[0].first, 2);

    // The multipliers hold while the win is counted and return when the transfer ends.
    Controls::collect(ctx);
    int ticks = 0;
    while (table().transfer.TimerTransfer.isActive() && ticks < 100000) {
        table().transfer.TimerTransfer_Timer();
        if (table().transfer.TimerTransfer.isActive()) {
            EXPECT_EQ(s.PayMultiplier[2], 203) << ticks;
        }
        ++ticks;
    }
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(s.PayMultiplier, GameState::DefaultPayMultiplier);
    EXPECT_EQ(g.TableCredit, 999);
    EXPECT_EQ(g.Balance, 4321);
}

TEST_F(Effects, DrawJPHighLiteColoursEvenRowsYellow)
{
    join(50, 100);
    s.HighlightRow = 4;
    table().attract.DrawJPHighLite();
    ASSERT_EQ(view.highlightRows.size(), 1u);
    EXPECT_EQ(view.highlightRows[0].name, " 4 OF A KIND");
    EXPECT_EQ(view.highlightRows[0].nameColour, 2);
}

// On the real table window the stopped row takes the pay table's own cells, over the row's
// name and amount as they were drawn before.
TEST_F(Effects, JackpotRunStopsOnTheBoardsPayRowCells)
{
    TableWindow& window = TableWindow::attach(ctx, frmPlay::get(ctx));
    Pictures pictures;
    pictures.load();
    const Layout& L = window.layout();
    join(50, 100);
    s.Step = 4;
    s.StepBet = {0, 10, 10, 10, 10};
    s.HighlightRow = 7;
    table().attract.DrawJPHighLite();
    const int y = L.OriginY + 6 * L.CellH;
    EXPECT_TRUE(boardShows(window.boardImage(), pictures, L, " STRAIGHT", L.PayNameX - L.CellW, y,
                           glyph::White, L.CellW));
    EXPECT_TRUE(
        boardShows(window.boardImage(), pictures, L, "      0", L.PayValueX, y, glyph::Yellow, L.DigitW));
}

TEST_F(Effects, AnnouncementRunsTwiceInTheStrip)
{
    ctx.ShowScrollStrip = true;
    g.DisplayMode = 2;
    table().MusicOn = false;
    announce("Selamat! budi dapat JP 4K di meja 7 ");
    const std::string text = "SELAMAT! BUDI DAPAT JP 4K DI MEJA 7 ";
    EXPECT_EQ(table().announcements.ScrollText, std::string(140, ' ') + text);
    EXPECT_TRUE(table().announcements.TimerMuter.isActive());
    EXPECT_TRUE(table().music.ListLagu.empty()); // music off: no song

    const int ticks = runText();
    EXPECT_EQ(ticks, 2 * (140 + static_cast<int>(text.size())));
    EXPECT_EQ(countStarting(view.stripTexts, text), 2);
    EXPECT_EQ(view.stripTexts.back(), std::string(300, ' '));
    EXPECT_EQ(view.captions, std::vector<std::string>({"Kelvira"}));
    EXPECT_EQ(table().announcements.AnnouncementCount, 1);
    EXPECT_FALSE(table().announcements.TimerMuter.isActive());
}

TEST_F(Effects, AnnouncementsInTheCaptionEachRunTwice)
{
    ctx.ShowScrollStrip = false;
    g.DisplayMode = 2;
    announce("satu ");
    table().announcements.TimerMuter_Timer();
    announce("dua ");
    EXPECT_EQ(table().announcements.ScrollText,
              std::string(139, ' ') + "SATU " + std::string(15, ' ') + "DUA ");
    runText();
    EXPECT_TRUE(view.stripTexts.empty());
    EXPECT_EQ(countStarting(view.captions, "Kelvira SATU "), 2);
    EXPECT_EQ(countStarting(view.captions, "Kelvira DUA "), 2);
    EXPECT_EQ(view.captions.front(), "Kelvira " + std::string(140, ' ') + "SATU ");
    EXPECT_EQ(view.captions.back(), "Kelvira");
    EXPECT_EQ(table().announcements.AnnouncementCount, 1);
}

TEST(AnnouncementRules, LeadBlanksByModeAndStrip)
{
    struct Case
    {
        int width, mode;
        bool strip;
        int lead;
    };
    const Case cases[] = {
        {554, 2, false, 140}, {834, 3, false, 211}, {554, 2, true, 140},
        {834, 3, true, 140},  {1914, 4, true, 321}, {1914, 4, false, 484},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Announcement::scrollLeadFor(c.width, c.mode, c.strip), c.lead) << c.width << " " << c.mode;
}

TEST(AnnouncementRules, SongIsTheFirstRuleThatMatches)
{
    const std::map<std::string, int> cases{
        {"A DAPAT 4K MURNI DI", 11},
        {"A DAPAT JP 4K DI", 11},
        {"A DAPAT STR FLUSH MURNI DI", 21},
        {"A DAPAT JP STR FLUSH DI", 21},
        {"A DAPAT JP 5K DI", 31},
        {"A DAPAT 5K MURNI DI", 31},
        {"A DAPAT JP ROYAL FLUSH DI", 41},
        {"A DAPAT 4K DI", 10},
        {"A DAPAT STR FLUSH DI", 20},
        {"A DAPAT 5K DI", 30},
        {"A DAPAT 6K DI", 30},
        {"A DAPAT ROYAL FLUSH DI", 40},
        {"A DAPAT ROYAL FLUSH MURNI DI", 40},
        {"A DAPAT 4K", 7}, // no blank after the words
        {"NOTHING TO SEE", 7},
    };
    for (const auto& [text, song] : cases)
        EXPECT_EQ(Announcement::songFor(text, 7), song) << text;
}

TEST(AnnouncementRules, UpperCaseCoversWindows1252Letters)
{
    EXPECT_EQ(Announcement::upperCase("abc xyz 4k"), "ABC XYZ 4K");
    EXPECT_EQ(Announcement::upperCase("\xE9\xF7\xFF\x9A"), "\xC9\xF7\x9F\x8A");
}

TEST_F(Effects, SongsQueueWhileMusicIsOnAndRepeatThePreviousWhenNoRuleMatches)
{
    table().MusicOn = true;
    announce("budi dapat 5k murni di meja 3 ");
    announce("selamat datang");
    announce("budi dapat 4k di meja 3 ");
    EXPECT_EQ(table().music.ListLagu, std::deque<int>({31, 31, 10}));

    table().MusicOn = false;
    announce("budi dapat jp royal flush di meja 3 ");
    EXPECT_EQ(table().music.ListLagu.size(), 3u);
    table().music.TimerLagu_Timer(); // music off: the queue is dropped
    EXPECT_TRUE(table().music.ListLagu.empty());
}

TEST_F(Effects, SongQueuePlaysOneFileAfterTheOtherAndSkipsWhatCannotPlay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("libfile30.mp3", support::silentWav(300));
    write("libfile41.mp3", QByteArray("not a sound file at all"));
    TableGame& t = table();
    t.MusicOn = true;
    t.music.SongFolder = folder.path();
    t.music.ListLagu = {11, 41, 30}; // 11 has no file

    t.music.TimerLagu_Timer();
    EXPECT_EQ(t.music.ListLagu.size(), 2u);
    EXPECT_TRUE(t.music.MMCAudio().fileName().isEmpty()); // nothing opened
    ASSERT_TRUE(ctx.closeMusicPlayer);

    t.music.TimerLagu_Timer(); // the unreadable file fails on its own
    EXPECT_TRUE(t.music.MMCAudio().fileName().endsWith(QStringLiteral("libfile41.mp3")));
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return t.music.MMCAudio().position() >= t.music.MMCAudio().length(); }, 5000));

    t.music.TimerLagu_Timer();
    EXPECT_TRUE(t.music.MMCAudio().fileName().endsWith(QStringLiteral("libfile30.mp3")));
    EXPECT_TRUE(t.music.ListLagu.empty());
    // Played to its end (silently where there is no sound device).
    ASSERT_TRUE(ContextHarness::waitFor(
        [&] { return t.music.MMCAudio().position() >= t.music.MMCAudio().length(); }, 10000));
    ctx.closeMusicPlayer();
    EXPECT_TRUE(t.music.MMCAudio().fileName().isEmpty());
}

TEST_F(Effects, EverySongTheAnnouncementsChooseIsBuiltBesideTheProgramAndDecodes)
{
    // The songs are rendered into the program's folder by the build; the test program lives
    // in the same folder, so the queue finds them the way the installed client does.
    const struct
    {
        const char* text;
        int song;
    } cases[] = {
        {"selamat datang", 0}, // no big hand before it: the quiet chime
        {"ani dapat 4k di meja 2 ", 10},
        {"ani dapat jp 4k di meja 2", 11},
        {"ani dapat str flush di meja 2", 20},
        {"ani dapat jp str flush di meja 2", 21},
        {"ani dapat 6k di meja 2", 30},
        {"ani dapat 5k murni di meja 2", 31},
        {"ani dapat royal flush di meja 2", 40},
        {"ani dapat jp royal flush di meja 2", 41},
    };
    TableGame& t = table();
    t.MusicOn = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        announce(c.text);
        ASSERT_EQ(t.music.ListLagu.back(), c.song);
        t.music.ListLagu = {c.song};
        t.music.TimerLagu_Timer();
        EXPECT_EQ(QFileInfo(t.music.MMCAudio().fileName()).fileName(),
                  QStringLiteral("libfile%1.mp3").arg(c.song));
        // A file the player cannot decode ends at once with no length; a song lasts a while.
        EXPECT_TRUE(ContextHarness::waitFor([&] { return t.music.MMCAudio().length() >= 300; }, 5000));
        ctx.closeMusicPlayer();
    }
}

// Logged in but at no table: a line under the board names the menu path to the table list;
// it goes once the table starts and leaves the board's own picture alone.
TEST_F(Effects, IdleWindowNamesTheMenuPathToTheTableList)
{
    TableWindow& window = TableWindow::attach(ctx, frmPlay::get(ctx));
    ASSERT_FALSE(s.AtTable);
    window.redrawBoard(true);
    QLabel* hint = window.lblPetunjuk();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisibleTo(frmPlay::get(ctx).board));
    EXPECT_EQ(hint->textFormat(), Qt::PlainText);

    // The path it names is the window's own: a menu "&Play" holding "Pilih Meja".
    const QString text = hint->text();
    bool found = false;
    for (QAction* menu : frmPlay::get(ctx).menuBar()->actions()) {
        if (!menu->menu() || !text.contains(menu->text().remove(QLatin1Char('&'))))
            continue;
        for (QAction* item : menu->menu()->actions())
            found = found || (item->text() == QStringLiteral("Pilih Meja") && text.contains(item->text()));
    }
    EXPECT_TRUE(found) << text.toStdString();

    const QImage idleBoard = window.boardImage();
    const QRect under = hint->geometry().intersected(idleBoard.rect());
    bool black = true;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            black = black && (idleBoard.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_TRUE(black) << "the hint is not drawn into the board";

    join(50, 100);
    EXPECT_FALSE(hint->isVisibleTo(frmPlay::get(ctx).board));
}
