/*
 * Plays one local file at a time through a Qt media player that open() creates on first need and
 * later files reuse. open() ends any earlier file and loads the new one, play() starts it, and
 * close() returns to the empty state. The error handler sets failed_, which play() and finished()
 * obey, and length() relies on finished() to decide whether it may equal the position.
 */
#include "platform/AudioPlayer.h"

#include "platform/PlatformLog.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

AudioPlayer::AudioPlayer(QObject* parent) : QObject(parent) {}

AudioPlayer::~AudioPlayer()
{
    close();
}

bool AudioPlayer::open(const QString& fileName)
{
    close();
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable())
        return false;
    if (!player_) {
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
            failed_ = true;
            qCWarning(lcPlatform) << "cannot play" << fileName_ << ":" << player_->errorString();
        });
    }
    fileName_ = info.absoluteFilePath();
    // Cleared before setSource(), so an error raised while the source is being set is not wiped
    // out.
    failed_ = false;
    started_ = false;
    player_->setSource(QUrl::fromLocalFile(fileName_));
    open_ = true;
    return true;
}

void AudioPlayer::play()
{
    if (!open_ || failed_)
        return;
    started_ = true;
    player_->play();
}

void AudioPlayer::close()
{
    if (player_ && open_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    open_ = false;
    started_ = false;
    failed_ = false;
    fileName_.clear();
}

bool AudioPlayer::finished() const
{
    if (!open_ || failed_ || !player_)
        return true;
    switch (player_->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
    case QMediaPlayer::EndOfMedia:
    case QMediaPlayer::NoMedia:
        return true;
    default:
        break;
    }
    // A stopped player counts as finished only after play(); before that it is merely waiting to
    // start.
    return started_ && player_->playbackState() == QMediaPlayer::StoppedState &&
           player_->mediaStatus() != QMediaPlayer::LoadingMedia;
}

qint64 AudioPlayer::position() const
{
    if (!open_ || !player_)
        return 0;
    return std::max<qint64>(player_->position(), 0);
}

qint64 AudioPlayer::length() const
{
    const qint64 pos = position();
    if (finished())
        return pos;
    // The length may not be known yet while the file loads: it stays ahead of the position.
    return std::max(player_->duration(), pos + 1);
}
