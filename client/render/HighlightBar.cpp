#include "render/HighlightBar.h"

#include <cstdint>

namespace effects {

void applyHighlightBar(QImage& image, const QRect& rect)
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    // The rectangle is in logical pixels; an image of pixel ratio 2 has four pixels for each.
    const int scale = image.devicePixelRatio() >= 1.5 ? 2 : 1;
    const QRect r = QRect(rect.topLeft() * scale, rect.size() * scale).intersected(image.rect());
    constexpr uint32_t Fill = 0x00C0C0C0u;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            row[x] = 0xFF000000u | (~(row[x] & Fill) & 0x00FFFFFFu);
    }
}

} // namespace effects
