#include "render/Brightness.h"

#include "render/CardHolder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brightness {

uint8_t Dimmed(int v, int amount)
{
    const float f = static_cast<float>((100.0 + amount) / 100.0);
    const double product = std::nearbyint(static_cast<double>(v) * static_cast<double>(f));
    return static_cast<uint8_t>(std::clamp(product, 0.0, 255.0));
}

void ApplyToPixels(uint32_t* pixels, size_t count, int amount)
{
    if (amount >= 0) {
        // Written without branches so the compiler can vectorise it.
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = pixels[i];
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            const bool key = (g - r > 50) & (g - b > 50);
            pixels[i] = key ? KeyGreen : p;
        }
        return;
    }
    std::array<uint32_t, 256> lut{};
    for (int v = 0; v < 256; ++v)
        lut[static_cast<size_t>(v)] = Dimmed(v, amount);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const bool key = (static_cast<int>(g) - static_cast<int>(r) > 50) &
                         (static_cast<int>(g) - static_cast<int>(b) > 50);
        const uint32_t dim = 0xFF000000u | (lut[r] << 16) | (lut[g] << 8) | lut[b];
        pixels[i] = key ? KeyGreen : dim;
    }
}

void SetBrightness(CardHolder& holder, int amount)
{
    QImage& image = holder.ImageKu();
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const size_t n = static_cast<size_t>(image.width());
    for (int y = 0; y < image.height(); ++y)
        ApplyToPixels(reinterpret_cast<uint32_t*>(image.scanLine(y)), n, amount);
    holder.RefreshPicture();
}

} // namespace brightness
