/*
 * Turns key-like pixels transparent and dims the rest, in place, in a holder's bitmap. The work
 * goes from the holder to a pixel buffer and then to one of the loops in brightness::paths, chosen
 * by processor and amount. For a negative amount a plan is built first: an exact 256-entry table,
 * plus a multiplier when integer arithmetic reproduces that table.
 */
#include "render/Brightness.h"

#include "render/BrightnessPaths.h"
#include "render/CardHolder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brightness {

namespace {

Path bestPath()
{
#ifdef KELVIRA_BRIGHTNESS_VECTOR_PATHS
    static const Path best = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
            if (__builtin_cpu_supports("avx512vbmi"))
                return Path::Avx512Vbmi;
            return Path::Avx512Bw;
        }
        if (__builtin_cpu_supports("avx2"))
            return Path::Avx2;
        return Path::Plain;
    }();
    return best;
#else
    return Path::Plain;
#endif
}

} // namespace

// Single precision decides ties: at -70 the factor is slightly above 0.3, so 15 gives just over
// 4.5 and becomes 5, where a double factor would give 4.
uint8_t dimmed(int v, int amount)
{
    const float f = static_cast<float>((100.0 + amount) / 100.0);
    const double product = std::nearbyint(static_cast<double>(v) * static_cast<double>(f));
    return static_cast<uint8_t>(std::clamp(product, 0.0, 255.0));
}

namespace {

// How one amount dims: the exact table, and a fixed-point factor when it gives the same
// values as the table for every channel value (0 when it does not).
struct DimPlan
{
    alignas(64) std::array<uint8_t, 256> lut{};
    uint32_t m = 0;
};

DimPlan makePlan(int amount)
{
    DimPlan plan;
    for (int v = 0; v < 256; ++v)
        plan.lut[static_cast<size_t>(v)] = dimmed(v, amount);
    // At -100 and below the table is all zeros and m stays 0; a negative factor would wrap in the
    // unsigned m.
    if (amount > -100) {
        const double f = static_cast<double>(static_cast<float>((100.0 + amount) / 100.0));
        const auto m = static_cast<uint32_t>(std::lround(f * 65536.0));
        bool same = true;
        // At -70 m is 19661 and all values agree. At -50 m is 32768 and v = 1 gives 1, but the
        // table has 0 (0.5 rounds to even), so m stays 0.
        for (uint32_t v = 0; v < 256 && same; ++v)
            same = ((v * m + 32768) >> 16) == plan.lut[v];
        if (same)
            plan.m = m;
    }
    return plan;
}

} // namespace

bool pathAvailable(Path path)
{
    const Path best = bestPath();
    switch (path) {
    case Path::Plain:
        return true;
    case Path::Avx2:
        return best != Path::Plain;
    case Path::Avx512Bw:
        return best == Path::Avx512Bw || best == Path::Avx512Vbmi;
    case Path::Avx512Vbmi:
        return best == Path::Avx512Vbmi;
    }
    return false;
}

// The path is not checked here, so the caller must pass one for which pathAvailable is true.
void applyToPixelsWith(Path path, uint32_t* pixels, size_t count, int amount)
{
    if (amount >= 0) {
#ifdef KELVIRA_BRIGHTNESS_VECTOR_PATHS
        if (path == Path::Avx512Bw || path == Path::Avx512Vbmi)
            return paths::snapKeyAvx512(pixels, count);
        if (path == Path::Avx2)
            return paths::snapKeyAvx2(pixels, count);
#endif
        return paths::snapKeyPlain(pixels, count);
    }
    // The spare cards' amount is worked out once; others when they come.
    static const DimPlan spareCards = makePlan(-70);
    const DimPlan other = amount == -70 ? DimPlan{} : makePlan(amount);
    const DimPlan& plan = amount == -70 ? spareCards : other;
    // The vector loops hold m in 16-bit lanes, hence the upper bound.
    const bool fixed = plan.m != 0 && plan.m < 65536;
#ifdef KELVIRA_BRIGHTNESS_VECTOR_PATHS
    if (path == Path::Avx512Vbmi)
        return paths::dimTableVbmi(pixels, count, plan.lut.data());
    if (fixed && path == Path::Avx512Bw)
        return paths::dimFixedAvx512(pixels, count, plan.m);
    if (fixed && path == Path::Avx2)
        return paths::dimFixedAvx2(pixels, count, plan.m);
#endif
    if (fixed)
        return paths::dimFixedPlain(pixels, count, plan.m);
    // Also reached with the Avx2 and Avx512Bw paths when no multiplier fits, as they have no table
    // loop.
    paths::dimTablePlain(pixels, count, plan.lut.data());
}

void applyToPixels(uint32_t* pixels, size_t count, int amount)
{
    applyToPixelsWith(bestPath(), pixels, count, amount);
}

// The bitmap itself is overwritten, so a second call with a negative amount dims the dimmed pixels
// again.
void SetBrightness(CardHolder& holder, int amount)
{
    QImage& image = holder.ImageKu();
    if (image.isNull())
        return;
    const size_t n = static_cast<size_t>(image.width());
    // Without padding between rows the image is one run of pixels; otherwise each row goes
    // separately, leaving the padding untouched.
    if (image.bytesPerLine() == image.width() * 4) {
        applyToPixels(reinterpret_cast<uint32_t*>(image.bits()), n * static_cast<size_t>(image.height()),
                      amount);
    } else {
        for (int y = 0; y < image.height(); ++y)
            applyToPixels(reinterpret_cast<uint32_t*>(image.scanLine(y)), n, amount);
    }
    holder.refreshPicture();
}

} // namespace brightness
