#pragma once
// The song queue: each announcement of a big hand may queue a song, played one after the other
// from the files "libfile" + number + ".mp3" in the program's folder (TimerLagu, running from
// the start).

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class AudioPlayer;
class TableContext;
class TableGame;

class Music : public QObject
{
    Q_OBJECT
  public:
    Music(TableContext& ctx, TableGame& table);
    ~Music() override;

    QTimer TimerLagu; // 500 ms: the song queue

    void stop() { TimerLagu.stop(); }

    // The queue of song numbers (ListLagu), the song of the last announcement, the folder of
    // the song files (the program's folder when empty) and the player (created on first use).
    std::deque<int> ListLagu;
    int LastSong = 0;
    QString SongFolder;
    AudioPlayer& MMCAudio();

    void TimerLagu_Timer();

  private:
    TableContext& ctx_;
    TableGame& table_;
    AudioPlayer* audio_ = nullptr; // a child of this object
};
