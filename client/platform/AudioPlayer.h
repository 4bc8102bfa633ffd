#pragma once
// One sound file at a time over Qt Multimedia: open, play, close, and the position and length
// of the open file. A missing or unreadable file, or a machine without sound, plays nothing
// and reports nothing: the position then equals the length, as for a file played to its end.

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

class AudioPlayer : public QObject
{
    Q_OBJECT
  public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    // Opens a file; false (and nothing open) when it is not a readable file.
    bool open(const QString& fileName);
    void play();
    // Stops and forgets the open file.
    void close();

    // Milliseconds. While a file is opened and still loading, or playing, the position stays
    // below the length; once it has ended, failed or was never opened, they are equal.
    qint64 position() const;
    qint64 length() const;

    QString fileName() const { return fileName_; }

  private:
    bool finished() const;

    QMediaPlayer* player_ = nullptr; // created with the first file that opens
    QAudioOutput* output_ = nullptr;
    QString fileName_;
    bool open_ = false;
    bool started_ = false;
    bool failed_ = false;
};
