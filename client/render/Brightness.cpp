/*
 * Recolours 32-bit pixels in place: strongly green ones become ClearKey, and the rest become
 * opaque and, for a negative amount, darker. SetBrightness() hands a card's image to
 * applyToPixels(), which picks a loop: key only, fixed-point factor (by AVX2 where the processor
 * has it) or lookup table. makePlan() accepts a factor only if it reproduces the table exactly, so
 * the choice of dimming loop changes speed, not colours; a change to the key test must be made in
 * all the loops. Dimming overwrites its input, so a second call darkens further.
 */
#include "render/Brightness.h"

#include "render/CardHolder.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KELVIRA_AVX2_DIM 1
#endif

// The two loops are built for AVX2 as well where the compiler can pick at run time.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
#define KELVIRA_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELVIRA_CLONES
#endif

namespace brightness {

namespace {

KELVIRA_CLONES void snapKey(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                  b = static_cast<int>(p & 0xFF);
        // Red 40, green 90, blue 40 is not key, as the difference must exceed 50; green 91 is. The
        // single & evaluates both tests without a branch.
        const bool key = (g - r > 50) & (g - b > 50);
        pixels[i] = key ? ClearKey : (p | 0xFF000000u);
    }
}

// Dimming by a fixed-point factor: v * m / 65536, rounded to nearest.
KELVIRA_CLONES void snapKeyAndDim(uint32_t* pixels, size_t count, uint32_t m)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Signed differences: in unsigned arithmetic a green below red would wrap to a huge value
        // and pass the test.
        const bool key = (static_cast<int>(g) - static_cast<int>(r) > 50) &
                         (static_cast<int>(g) - static_cast<int>(b) > 50);
        const uint32_t dim = 0xFF000000u | (((r * m + 32768) >> 16) << 16) | (((g * m + 32768) >> 16) << 8) |
                             ((b * m + 32768) >> 16);
        pixels[i] = key ? ClearKey : dim;
    }
}

#ifdef KELVIRA_AVX2_DIM
// The same as snapKeyAndDim, eight pixels at a time, the channels in 16-bit lanes.
__attribute__((target("avx2"))) size_t snapKeyAndDimAvx2(uint32_t* pixels, size_t count, uint32_t m)
{
    // m must be below 65536 to fit a 16-bit lane; the unsigned multiply below reads it back whole
    // even above 32767.
    const __m256i mul = _mm256_set1_epi16(static_cast<short>(m));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i fifty = _mm256_set1_epi8(50);
    const __m256i greenByte = _mm256_set1_epi32(0x0000FF00);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i clearKey = _mm256_set1_epi32(static_cast<int>(ClearKey));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        // Byte 1 of each pixel: min(G - R, G - B), saturated at 0; key-like when above 50.
        const __m256i gr = _mm256_subs_epu8(p, _mm256_srli_epi32(p, 8));
        const __m256i gb = _mm256_subs_epu8(p, _mm256_slli_epi32(p, 8));
        // Anything left after taking off 50 marks a key pixel; the mask keeps only the green
        // byte's answer.
        const __m256i over = _mm256_and_si256(_mm256_subs_epu8(_mm256_min_epu8(gr, gb), fifty), greenByte);
        const __m256i notKey = _mm256_cmpeq_epi32(over, zero);
        // Channels as v * 256 in 16-bit lanes: ((v * m) >> 8) + 128) >> 8 = (v * m + 32768) >> 16.
        __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, p), mul);
        __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, p), mul);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8);
        // Unpacking and packing both work within 128-bit halves, so the pixels come back in their
        // order.
        const __m256i dim = _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                            _mm256_blendv_epi8(clearKey, dim, notKey));
    }
    // A multiple of 8; up to 7 pixels remain for the caller.
    return i;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void snapKeyAndDimByTable(uint32_t* pixels, size_t count, const std::array<uint32_t, 256>& lut)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const bool key = (static_cast<int>(g) - static_cast<int>(r) > 50) &
                         (static_cast<int>(g) - static_cast<int>(b) > 50);
        pixels[i] = key ? ClearKey : (0xFF000000u | (lut[r] << 16) | (lut[g] << 8) | lut[b]);
    }
}

} // namespace

uint8_t dimmed(int v, int amount)
{
    // Halves round to even in the default rounding mode: 101 at -50 is 50.5 and gives 50. Amounts
    // below -100 clamp to 0.
    const float f = static_cast<float>((100.0 + amount) / 100.0);
    const double product = std::nearbyint(static_cast<double>(v) * static_cast<double>(f));
    return static_cast<uint8_t>(std::clamp(product, 0.0, 255.0));
}

namespace {

// How one amount dims: the exact table, and a fixed-point factor when it gives the same
// values as the table for every channel value (0 when it does not).
struct DimPlan
{
    std::array<uint32_t, 256> lut{};
    uint32_t m = 0;
};

DimPlan makePlan(int amount)
{
    DimPlan plan;
    for (int v = 0; v < 256; ++v)
        plan.lut[static_cast<size_t>(v)] = dimmed(v, amount);
    // At -100 and below, m stays 0 and the table, all zeros, is used.
    if (amount > -100) {
        const double f = static_cast<double>(static_cast<float>((100.0 + amount) / 100.0));
        const auto m = static_cast<uint32_t>(std::lround(f * 65536.0));
        bool same = true;
        // For -70, m is 19661 and every value agrees. For -50, m is 32768 and v = 1 gives 1 where
        // the table has 0, so the table is used.
        for (uint32_t v = 0; v < 256 && same; ++v)
            same = ((v * m + 32768) >> 16) == plan.lut[v];
        if (same)
            plan.m = m;
    }
    return plan;
}

} // namespace

void applyToPixels(uint32_t* pixels, size_t count, int amount)
{
    if (amount >= 0) {
        snapKey(pixels, count);
        return;
    }
    // The spare cards' amount is worked out once; others when they come.
    static const DimPlan spareCards = makePlan(-70);
    const DimPlan other = amount == -70 ? DimPlan{} : makePlan(amount);
    const DimPlan& plan = amount == -70 ? spareCards : other;
    if (plan.m == 0) {
        snapKeyAndDimByTable(pixels, count, plan.lut);
        return;
    }
    size_t done = 0;
#ifdef KELVIRA_AVX2_DIM
    if (plan.m < 65536 && hasAvx2())
        done = snapKeyAndDimAvx2(pixels, count, plan.m);
#endif
    // Takes what the vector loop left: of 20 pixels that loop does 16 and this one the last 4;
    // without AVX2 done is 0.
    snapKeyAndDim(pixels + done, count - done, plan.m);
}

void SetBrightness(CardHolder& holder, int amount)
{
    QImage& image = holder.ImageKu();
    if (image.isNull())
        return;
    const size_t n = static_cast<size_t>(image.width());
    // Rows without padding form one run; otherwise each row goes separately, so padding bytes are
    // not touched.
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
