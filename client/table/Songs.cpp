// The song queue: each announcement of a big hand may queue a song, played one after the
// other from the files "libfile" + number + ".mp3" in the program's folder.
#include "platform/AudioPlayer.h"
#include "table/Music.h"
#include "table/TableContext.h"
#include "table/TableGame.h"

#include <QCoreApplication>
#include <QDir>

Music::Music(TableContext& ctx, TableGame& table) : ctx_(ctx), table_(table)
{
    TimerLagu.setInterval(500);
    connect(&TimerLagu, &QTimer::timeout, this, &Music::TimerLagu_Timer);
    TimerLagu.start();
}

Music::~Music()
{
    if (audio_)
        ctx_.closeMusicPlayer = nullptr;
}

AudioPlayer& Music::MMCAudio()
{
    if (!audio_) {
        audio_ = new AudioPlayer(this);
        ctx_.closeMusicPlayer = [this] { audio_->close(); };
    }
    return *audio_;
}

void Music::TimerLagu_Timer()
{
    if (!table_.MusicOn) {
        ListLagu.clear();
        return;
    }
    if (ListLagu.empty())
        return;
    AudioPlayer& audio = MMCAudio();
    if (audio.position() < audio.length())
        return; // a song is still playing
    const int song = ListLagu.front();
    ListLagu.pop_front();
    audio.close();
    const QString folder = SongFolder.isEmpty() ? QCoreApplication::applicationDirPath() : SongFolder;
    // A missing file opens nothing; the next song is tried on the next tick.
    if (audio.open(QDir(folder).filePath(QStringLiteral("libfile%1.mp3").arg(song))))
        audio.play();
}
