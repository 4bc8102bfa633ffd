// The audio player with and without its sound module: without one (missing, or a file that is
// no module) a song opens and counts as played at once, and nothing fails; with the module
// beside the test program a song plays for its length.
#include "platform/AudioModule.h"
#include "platform/AudioPlayer.h"
#include "support/SilentWav.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SoundModule : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        song = dir.filePath(QStringLiteral("libfile30.mp3"));
        QFile f(song);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(support::silentWav(400));
    }
    void TearDown() override { platform::audiomodule::setFoldersForTesting({}); }

    QTemporaryDir dir;
    QString song;
};

} // namespace

TEST_F(SoundModule, WithoutAUsableModuleSongsOpenAndEndAtOnce)
{
    QTemporaryDir noModule, notAModule;
    QFile fake(QDir(notAModule.path()).filePath(platform::audiomodule::fileName()));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    for (const QString& folder : {noModule.path(), notAModule.path()}) {
        SCOPED_TRACE(folder.toStdString());
        platform::audiomodule::setFoldersForTesting({folder});
        EXPECT_EQ(platform::audiomodule::createBackend(), nullptr);
        AudioPlayer player;
        ASSERT_TRUE(player.open(song));
        EXPECT_EQ(player.fileName(), song);
        player.play();
        EXPECT_EQ(player.position(), player.length());
        player.close();
        EXPECT_TRUE(player.fileName().isEmpty());
        EXPECT_FALSE(player.open(dir.filePath(QStringLiteral("missing.mp3"))));
    }
}

TEST_F(SoundModule, TheModuleBesideTheProgramPlaysTheSongForItsLength)
{
    ASSERT_NE(platform::audiomodule::createBackend(), nullptr)
        << "no " << platform::audiomodule::fileName().toStdString() << " in "
        << platform::audiomodule::folders().join(QLatin1Char(' ')).toStdString();
    AudioPlayer player;
    ASSERT_TRUE(player.open(song));
    player.play();
    // Loading and then playing (silently where there is no sound device) for 400 ms.
    EXPECT_TRUE(support::waitFor([&] { return player.length() >= 300; }, 5000));
    EXPECT_TRUE(support::waitFor([&] { return player.position() >= player.length(); }, 10000));
}
