// The audio player with and without its sound module: without one (missing, or a file that is
// no module) a song opens and counts as played at once, and nothing fails; with the module
// beside the test program a song plays for its length.
#include "platform/AudioModule.h"
#include "platform/AudioPlayer.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A short silent WAV (8 kHz, 8 bit, mono).
QByteArray silentWav(int ms)
{
    const quint32 samples = static_cast<quint32>(8 * ms);
    QByteArray out;
    auto le = [&out](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out.append("RIFF");
    le(36 + samples, 4);
    out.append("WAVEfmt ");
    le(16, 4);
    le(1, 2);
    le(1, 2);
    le(8000, 4);
    le(8000, 4);
    le(1, 2);
    le(8, 2);
    out.append("data");
    le(samples, 4);
    out.append(QByteArray(static_cast<int>(samples), static_cast<char>(0x80)));
    return out;
}

class SoundModule : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        song = dir.filePath(QStringLiteral("libfile30.mp3"));
        QFile f(song);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(silentWav(400));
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
