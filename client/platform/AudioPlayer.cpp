/*
 * Plays one file through a backend that it asks for once and keeps for the files that follow.
 * open() runs close() first, so a failed open still ends the previous file. Without a backend
 * open() succeeds all the same, and position and length both read 0.
 */
#include "platform/AudioPlayer.h"

#include "platform/AudioBackend.h"
#include "platform/AudioModule.h"

#include <QFileInfo>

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
    if (!backendTried_) {
        backendTried_ = true;
        backend_ = platform::audiomodule::createBackend();
    }
    fileName_ = info.absoluteFilePath();
    if (backend_)
        backend_->setSource(fileName_);
    open_ = true;
    return true;
}

void AudioPlayer::play()
{
    if (!open_ || !backend_ || backend_->failed())
        return;
    backend_->play();
}

void AudioPlayer::close()
{
    if (backend_ && open_) {
        backend_->stop();
        backend_->setSource(QString());
    }
    open_ = false;
    fileName_.clear();
}

bool AudioPlayer::finished() const
{
    return !open_ || !backend_ || backend_->finished();
}

qint64 AudioPlayer::position() const
{
    if (!open_ || !backend_)
        return 0;
    return std::max<qint64>(backend_->position(), 0);
}

qint64 AudioPlayer::length() const
{
    const qint64 pos = position();
    // Past this check backend_ is not null, since finished() is true without one. A file at 1500
    // ms whose duration still reads 0 gets the length 1501.
    if (finished())
        return pos;
    // The length may not be known yet while the file loads: it stays ahead of the position.
    return std::max(backend_->duration(), pos + 1);
}
