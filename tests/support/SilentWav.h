#pragma once
// A short silent WAV (8 kHz, 8 bit, mono) for the tests that play sounds.

#include <QByteArray>

namespace support {

inline QByteArray silentWav(int ms)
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
    le(1, 2);    // PCM
    le(1, 2);    // mono
    le(8000, 4); // rate
    le(8000, 4); // bytes per second
    le(1, 2);    // block
    le(8, 2);    // bits
    out.append("data");
    le(samples, 4);
    out.append(QByteArray(static_cast<int>(samples), static_cast<char>(0x80)));
    return out;
}

} // namespace support
