#pragma once
// One sound file at a time: open, play, close, and the position and length of the open file.
// A missing or unreadable file, or a machine without sound, plays nothing and reports
// nothing: the position then equals the length, as for a file played to its end. The sound
// system itself is in the sound module, loaded with the first file that opens; without the
// module the player behaves as on a machine without sound.

#include <QObject>
#include <QString>

#include <memory>

namespace platform {
class AudioBackend;
}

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

    std::unique_ptr<platform::AudioBackend> backend_; // with the first file that opens
    bool backendTried_ = false;
    QString fileName_;
    bool open_ = false;
};
