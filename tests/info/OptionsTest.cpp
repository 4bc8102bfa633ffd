// The options window over the table's preferences, and the settings file it writes.
#include "app/InfoWays.h"
#include "info/OptionsFile.h"
#include "info/frmOptions.h"
#include "support/ContextHarness.h"
#include "table/Settings.h"
#include "table/TableGame.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields "<missing>", which keeps it apart from an empty one in a
// failed comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The fatal check returns only from this helper, so a caller carries on after a failed open.
// Opening for writing drops any former content.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A table window stand-in that the options window disables while it is open.
struct OptionsFixture
{
    ContextHarness h;
    QTemporaryDir dir;
    // Built from dir, so it has to stay declared after it; members are initialised in order of
    // declaration.
    QString path = dir.filePath("setting.dat");
    QWidget table;

    OptionsFixture()
    {
        table.resize(560, 420);
        table.show();
    }
    // The path is read at the moment of opening, so a test can point it elsewhere first.
    frmOptions* open() { return frmOptions::openWindow(app::tableOptions(h.ctx, path), &table); }
    TableGame& t() { return h.ctx.table(); }
};

} // namespace

TEST(OptionsFile, SpeedButtonsAndIntervals)
{
    // The buttons cover ranges: below 100 is button 2, from 100 to 150 button 1, and above 150
    // button 0. The pairs 99/100 and 150/151 sit on either side of the limits.
    const std::pair<int, int> byInterval[] = {{50, 2},  {99, 2},  {100, 1}, {110, 1},
                                              {150, 1}, {151, 0}, {200, 0}};
    for (auto [interval, button] : byInterval)
        EXPECT_EQ(Options::speedButtonFor(interval), button) << interval;
    // Each button's own interval must lead back to that button, or the window would show a
    // different speed when opened again.
    for (int button = 0; button <= 2; ++button)
        EXPECT_EQ(Options::speedButtonFor(Options::speedInterval(button)), button);
}

TEST(OptionsFile, WritesExactlyFourCharactersOrReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setting.dat");
    // The old content is longer than the new one, so a write that failed to shorten the file would
    // leave a tail behind.
    writeFile(path, "0000\r\nold tail");
    ASSERT_TRUE(Options::writeSettingsFile(path, {1, 1, 2, 1}));
    EXPECT_EQ(readAll(path), "1121");

    // Writing creates no folders; a missing one is reported as failure.
    EXPECT_FALSE(Options::writeSettingsFile(dir.filePath("no-such-folder/setting.dat"), {}));
}

TEST(OptionsFile, ProgramFolderOrConfigurationFolder)
{
    QTemporaryDir dir;
    // Only the path is made here. As the folder does not exist yet, nothing can be written into
    // it, and the first call has to fall back.
    const QString program = dir.filePath("program");
    const QString config = dir.filePath("config/kelvira");

    // An installed program's folder that cannot be written: the file goes to the user's
    // configuration folder, which is created for it.
    const QString fallback = Options::settingsPathIn(program, config);
    EXPECT_EQ(fallback, config + "/setting.dat");
    EXPECT_TRUE(QFileInfo(config).isDir());

    // Once the program folder exists and can be written, it wins, even though the configuration
    // folder was created by the call before.
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_EQ(Options::settingsPathIn(program, config), program + "/setting.dat");

    // Reading and writing use the same place.
    EXPECT_EQ(Global::settingsPath(), Options::settingsPath());
}

TEST(Options, OkWithTheFileChoicesWritesThemBack)
{
    struct Case
    {
        QByteArray file;
        Options::Choices opened; // the buttons at the first opening
        int interval;            // the dealing interval the file left
        QByteArray written;      // the file after "OK"
    };
    // The four characters stand for chat, card pictures, speed and music. "0012", "0015", "00105"
    // and "0010\n" are not accepted and leave the interval at 110, the same as a missing file. The
    // 9 in "0090" is different: the file is taken and the interval becomes 100. As 110 and 100
    // both belong to button 1, "OK" writes "0010" in all these cases.
    const Case cases[] = {
        {"0010", {0, 0, 1, 0}, 100, "0010"},      {"0012", {0, 0, 1, 0}, 110, "0010"},
        {"0020", {0, 0, 2, 0}, 50, "0020"},       {"0090", {0, 0, 1, 0}, 100, "0010"},
        {"00105", {0, 0, 1, 0}, 110, "0010"},     {"0010\n", {0, 0, 1, 0}, 110, "0010"},
        {"0015", {0, 0, 1, 0}, 110, "0010"},      {"1101", {1, 1, 0, 1}, 200, "1101"},
        {"<missing>", {0, 0, 1, 0}, 110, "0010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.constData());
        OptionsFixture f;
        if (c.file != "<missing>")
            writeFile(f.path, c.file);
        // Loading comes before opening because the window shows what the table has in force.
        Global::LoadSettings(f.h.ctx, f.path);
        EXPECT_EQ(f.t().round.Timer_DrawCard.interval(), c.interval);

        frmOptions* w = f.open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->chosen(), c.opened);
        EXPECT_FALSE(f.table.isEnabled());
        EXPECT_TRUE(w->isEnabled());

        w->cmdOK->click();
        EXPECT_EQ(readAll(f.path), c.written);
        EXPECT_EQ(frmOptions::of(&f.table), nullptr);
        EXPECT_TRUE(f.table.isEnabled());
    }
}

TEST(Options, OkPutsEachChoiceIntoForce)
{
    OptionsFixture f;
    frmOptions* w = f.open();
    w->Option2[1]->setChecked(true); // Manual
    w->Option3[1]->setChecked(true); // Sport
    w->OptFast[0]->setChecked(true); // Lambat
    w->Option5[1]->setChecked(true); // Tutup Musik
    w->cmdOK->click();

    // One character for each choice made above, in the order chat, pictures, speed, music.
    EXPECT_EQ(readAll(f.path), "1101");
    EXPECT_FALSE(f.t().ChatAutoShow);
    EXPECT_EQ(f.h.ctx.game.CardStyle, 1);
    EXPECT_EQ(f.t().SpeedValue, 200);
    EXPECT_EQ(f.t().round.Timer_DrawCard.interval(), 200);
    EXPECT_FALSE(f.t().MusicOn);

    // The next opening shows what is now in force, and the table keeps it when it starts.
    w = f.open();
    EXPECT_EQ(w->chosen(), (Options::Choices{1, 1, 0, 1}));
    w->close();
    // Starting the game must not put the defaults back over the choices. Its timers are stopped at
    // once so that nothing runs on during the checks.
    f.t().startGame();
    f.t().stopTimers();
    EXPECT_EQ(f.h.ctx.game.CardStyle, 1);
    EXPECT_FALSE(f.t().ChatAutoShow);
}

TEST(Options, CardStyleRestartsAttractModeOnlyWhileTheTableIdles)
{
    struct Case
    {
        bool atTable;
        bool playMode;
        uint8_t styleBefore;
        int pictures;
        bool restarted;
    };
    // A restart takes three things together: a player at the table, no game in play and a style
    // that really changes. The last three cases each lack one of them; in the fifth, style 1 is
    // chosen over style 1.
    const Case cases[] = {
        {true, false, 1, 0, true},   {true, false, 0, 1, true},  {true, true, 1, 0, false},
        {false, false, 1, 0, false}, {true, false, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atTable << c.playMode << int(c.styleBefore) << c.pictures);
        OptionsFixture f;
        GameState& s = f.h.ctx.game;
        s.AtTable = c.atTable;
        s.PlayMode = c.playMode;
        s.CardStyle = c.styleBefore;
        // Any value but 0 would do as a marker: a restart puts the phase back to 0, and an
        // untouched attract mode keeps 5.
        f.t().attract.DemoPhase = 5;
        frmOptions* w = f.open();
        w->Option3[static_cast<size_t>(c.pictures)]->setChecked(true);
        w->cmdOK->click();
        EXPECT_EQ(s.CardStyle, c.pictures);
        EXPECT_EQ(f.t().attract.DemoPhase == 0, c.restarted);
        f.t().stopTimers();
    }
}

TEST(Options, AFileThatCannotBeWrittenKeepsTheWindowOpen)
{
    OptionsFixture f;
    // The folder "gone" is never created, so the write on "OK" fails.
    f.path = f.dir.filePath("gone/setting.dat");
    frmOptions* w = f.open();
    w->Option5[1]->setChecked(true);
    w->OptFast[2]->setChecked(true);
    w->cmdOK->click();

    // The window stays and goes on holding the table, while no message box appears. The player can
    // still try again or cancel.
    EXPECT_EQ(frmOptions::of(&f.table), w);
    EXPECT_FALSE(f.table.isEnabled());
    EXPECT_FALSE(f.t().MusicOn); // applied all the same
    EXPECT_EQ(f.t().round.Timer_DrawCard.interval(), 50);
    EXPECT_TRUE(f.h.boxes.empty());
}

TEST(Options, CancelLeavesEverythingAsItWas)
{
    OptionsFixture f;
    writeFile(f.path, "0010");
    // The window is opened afresh for each way out. Music is switched off in the window both
    // times, yet neither the table nor the file may take it over.
    for (bool byEscape : {false, true}) {
        frmOptions* w = f.open();
        w->Option5[1]->setChecked(true);
        if (byEscape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->cmdBatal->click();
        EXPECT_EQ(frmOptions::of(&f.table), nullptr);
        EXPECT_TRUE(f.table.isEnabled());
        EXPECT_TRUE(f.t().MusicOn);
        EXPECT_EQ(readAll(f.path), "0010");
    }
}
