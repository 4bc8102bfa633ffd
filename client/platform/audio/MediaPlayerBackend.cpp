// The sound module: the audio player's backend over Qt Multimedia. Built as a library of its
// own and loaded by the program when the first sound plays, so that the sound system (and the
// decoders it brings) is not loaded with the program.
#include "platform/AudioBackend.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcAudio, "kelvira.platform")

class MediaPlayerBackend final : public platform::AudioBackend
{
  public:
    MediaPlayerBackend()
    {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] {
            failed_ = true;
            qCWarning(lcAudio) << "cannot play" << source_ << ":" << player_.errorString();
        });
    }

    void setSource(const QString& fileName) override
    {
        source_ = fileName;
        failed_ = false;
        started_ = false;
        player_.setSource(fileName.isEmpty() ? QUrl() : QUrl::fromLocalFile(fileName));
    }

    void play() override
    {
        started_ = true;
        player_.play();
    }

    void stop() override { player_.stop(); }

    bool failed() const override { return failed_; }

    bool finished() const override
    {
        if (failed_)
            return true;
        switch (player_.mediaStatus()) {
        case QMediaPlayer::InvalidMedia:
        case QMediaPlayer::EndOfMedia:
        case QMediaPlayer::NoMedia:
            return true;
        default:
            break;
        }
        return started_ && player_.playbackState() == QMediaPlayer::StoppedState &&
               player_.mediaStatus() != QMediaPlayer::LoadingMedia;
    }

    qint64 position() const override { return player_.position(); }
    qint64 duration() const override { return player_.duration(); }

  private:
    // The output first: the player refers to it until the player goes.
    QAudioOutput output_;
    QMediaPlayer player_;
    QString source_;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace

extern "C" Q_DECL_EXPORT platform::AudioBackend* kelvira_audio_backend(int version)
{
    if (version != platform::AudioBackendVersion)
        return nullptr;
    return new MediaPlayerBackend;
}
