#pragma once
// What the sound module gives the audio player: one sound file at a time. The module is a
// library of its own, loaded when the first sound plays (see AudioModule.h), so that the sound
// system's libraries are not loaded with the program.

#include <QString>
#include <QtGlobal>

namespace platform {

class AudioBackend
{
  public:
    virtual ~AudioBackend() = default;

    // Starts loading the file (an absolute path); an empty name forgets the file.
    virtual void setSource(const QString& fileName) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // The file failed to load or play since it was set.
    virtual bool failed() const = 0;
    // Ended, never loaded or not loadable; or played and stopped.
    virtual bool finished() const = 0;
    // Milliseconds; the duration may be unknown (0) while the file loads.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
};

// The module's one exported function: a new player, or null when the module was built for
// another version of this interface.
constexpr int AudioBackendVersion = 1;
using AudioBackendFactory = AudioBackend* (*)(int version);
inline constexpr char AudioBackendFactoryName[] = "kelvira_audio_backend";

} // namespace platform
