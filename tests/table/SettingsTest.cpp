/*
 * Writes small setting files and checks how Global::LoadSettings turns their characters into the
 * dealing interval, music, speed and chat options of a table.
 */
#include "TableFixture.h"

#include "table/Settings.h"

#include <QFile>
#include <QTemporaryDir>

TEST(Settings, FileDecoding)
{
    struct Case
    {
        QByteArray content;
        bool exists;
        int interval;
        bool music;
        int speedOption;
        bool chatAuto;
    };
    // The third character sets the speed: 0, 1 and 2 give 200, 100 and 50 ms, and 9 is treated
    // like 1. Content that is not four characters long, even through a trailing newline, gives 110
    // ms.
    const Case cases[] = {
        {"0010", true, 100, true, 1, true},   {"0020", true, 50, true, 2, true},
        {"1001", true, 200, false, 0, false}, {"0090", true, 100, true, 1, true},
        {"00105", true, 110, true, 1, true},  {"0010\n", true, 110, true, 1, true},
        {"0015", true, 110, true, 1, true},   {"", false, 110, true, 1, true},
        {"x0y1", true, 200, false, 0, true},
    };
    for (const Case& c : cases) {
        // A new client for each case keeps the settings of one from showing up in the next.
        CommandHarness h;
        QTemporaryDir dir;
        const QString path = dir.filePath("setting.dat");
        if (c.exists) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        Global::LoadSettings(h.ctx, path);
        TableGame& t = h.ctx.table();
        EXPECT_EQ(t.round.Timer_DrawCard.interval(), c.interval) << c.content.constData();
        EXPECT_EQ(t.MusicOn, c.music) << c.content.constData();
        EXPECT_EQ(t.OptionSpeed, c.speedOption) << c.content.constData();
        EXPECT_EQ(t.OptionChatAuto, c.chatAuto) << c.content.constData();
        EXPECT_TRUE(QFile::exists(path)); // a missing file is created empty
    }
}
