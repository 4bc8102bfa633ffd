/*
 * Rebuilds an image from a resource holding a 16-byte header and bare 32-bit pixels. The name is
 * redirected to the raw folder beside the picture, then the header and the exact data size are
 * checked before an image is allocated. A check that fails gives a null image.
 */
#include "platform/RawPicture.h"

#include <QResource>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr char Magic[4] = {'K', 'R', 'W', '1'};
constexpr qsizetype HeaderSize = 16; // the magic, then width, height and format (32 bits each)

// Each format accepted here takes four bytes a pixel, which the row size in rawPicture() relies
// on.
bool isPixelFormat(uint32_t format)
{
    switch (static_cast<QImage::Format>(format)) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

QImage rawPicture(const QString& resourceName)
{
    const qsizetype slash = resourceName.lastIndexOf(QLatin1Char('/'));
    if (!resourceName.startsWith(QLatin1String(":/")) || slash < 0)
        return {};
    const QResource resource(resourceName.left(slash + 1) + QLatin1String("raw/") +
                             resourceName.mid(slash + 1));
    if (!resource.isValid())
        return {};
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.size() < HeaderSize || std::memcmp(bytes.constData(), Magic, sizeof Magic) != 0)
        return {};
    uint32_t header[3];
    // Copied as they lie, so the three numbers must be stored in the byte order of the machine
    // that reads them.
    std::memcpy(header, bytes.constData() + sizeof Magic, sizeof header);
    const uint32_t width = header[0], height = header[1], format = header[2];
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || !isPixelFormat(format))
        return {};
    // A picture of 100 by 50 has rows of 400 bytes and must be exactly 16 + 400 * 50 = 20016 bytes
    // long.
    const qsizetype row = static_cast<qsizetype>(width) * 4;
    if (bytes.size() != HeaderSize + row * static_cast<qsizetype>(height))
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), static_cast<QImage::Format>(format));
    if (image.isNull())
        return {};
    const char* from = bytes.constData() + HeaderSize;
    for (int y = 0; y < image.height(); ++y, from += row)
        std::memcpy(image.scanLine(y), from, static_cast<size_t>(row));
    return image;
}

} // namespace platform
