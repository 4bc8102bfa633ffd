#include "render/BrightnessPaths.h"

#include "render/Brightness.h"

#ifdef KELVIRA_BRIGHTNESS_VECTOR_PATHS
#include <immintrin.h>
#endif

namespace brightness::paths {

namespace {

inline bool keyLike(uint32_t r, uint32_t g, uint32_t b)
{
    return (static_cast<int>(g) - static_cast<int>(r) > 50) &
           (static_cast<int>(g) - static_cast<int>(b) > 50);
}

inline uint32_t dimFixed(uint32_t v, uint32_t m)
{
    return (v * m + 32768) >> 16;
}

} // namespace

void snapKeyPlain(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = keyLike((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? ClearKey : (p | 0xFF000000u);
    }
}

void dimFixedPlain(uint32_t* pixels, size_t count, uint32_t m)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const uint32_t dim = 0xFF000000u | (dimFixed(r, m) << 16) | (dimFixed(g, m) << 8) | dimFixed(b, m);
        pixels[i] = keyLike(r, g, b) ? ClearKey : dim;
    }
}

void dimTablePlain(uint32_t* pixels, size_t count, const uint8_t* lut)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const uint32_t dim = 0xFF000000u | (uint32_t{lut[r]} << 16) | (uint32_t{lut[g]} << 8) | lut[b];
        pixels[i] = keyLike(r, g, b) ? ClearKey : dim;
    }
}

#ifdef KELVIRA_BRIGHTNESS_VECTOR_PATHS

#define KELVIRA_AVX2 __attribute__((target("avx2")))
#define KELVIRA_AVX512 __attribute__((target("avx512f,avx512bw")))
#define KELVIRA_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

// Byte 1 of each pixel: min(G - R, G - B), saturated at 0, so above 50 exactly when key-like.
KELVIRA_AVX2 inline __m256i keyMarginAvx2(__m256i p)
{
    const __m256i gr = _mm256_subs_epu8(p, _mm256_srli_epi32(p, 8));
    const __m256i gb = _mm256_subs_epu8(p, _mm256_slli_epi32(p, 8));
    return _mm256_min_epu8(gr, gb);
}

KELVIRA_AVX2 inline __m256i notKeyAvx2(__m256i p)
{
    const __m256i over = _mm256_and_si256(_mm256_subs_epu8(keyMarginAvx2(p), _mm256_set1_epi8(50)),
                                          _mm256_set1_epi32(0x0000FF00));
    return _mm256_cmpeq_epi32(over, _mm256_setzero_si256());
}

// The key-like pixels of sixteen: G copied into bytes 0 and 2 (bytes 1 and 3 zero) less the
// pixel gives the words G - B and G - R (saturated at 0); the smaller of the two, in both
// words, is above 50 exactly when the dword is above 50 * 65537.
KELVIRA_AVX512 inline __mmask16 keyAvx512(__m512i p)
{
    const __m512i spreadGreen =
        _mm512_set4_epi32(static_cast<int>(0x800D800Du), static_cast<int>(0x80098009u),
                          static_cast<int>(0x80058005u), static_cast<int>(0x80018001u));
    const __m512i d = _mm512_subs_epu8(_mm512_shuffle_epi8(p, spreadGreen), p);
    const __m512i margin = _mm512_min_epu16(d, _mm512_mask_rol_epi32(d, 0xFFFF, d, 16));
    return _mm512_cmpgt_epu32_mask(margin, _mm512_set1_epi32(50 * 65537));
}

// The pixels of the last, short block under a mask.
KELVIRA_AVX512 inline __mmask16 restMask(size_t rest)
{
    return static_cast<__mmask16>((1u << rest) - 1u);
}

} // namespace

KELVIRA_AVX2 void snapKeyAvx2(uint32_t* pixels, size_t count)
{
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i clearKey = _mm256_set1_epi32(static_cast<int>(ClearKey));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i p = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(clearKey, _mm256_or_si256(p, opaque), notKeyAvx2(p)));
    }
    snapKeyPlain(pixels + i, count - i);
}

// The channels as v * 256 in 16-bit lanes: ((v * 256 * m) >> 16) + 128) >> 8 = (v * m + 32768) >> 16.
KELVIRA_AVX2 void dimFixedAvx2(uint32_t* pixels, size_t count, uint32_t m)
{
    const __m256i mul = _mm256_set1_epi16(static_cast<short>(m));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i clearKey = _mm256_set1_epi32(static_cast<int>(ClearKey));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i p = _mm256_loadu_si256(at);
        __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, p), mul);
        __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, p), mul);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 8);
        const __m256i dim = _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(clearKey, dim, notKeyAvx2(p)));
    }
    dimFixedPlain(pixels + i, count - i, m);
}

// Each loop below runs its step over the whole blocks of sixteen pixels, then over the rest
// under a mask.

namespace {

KELVIRA_AVX512 inline __m512i snapStep(__m512i p)
{
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i clearKey = _mm512_set1_epi32(static_cast<int>(ClearKey));
    return _mm512_mask_mov_epi32(_mm512_or_si512(p, opaque), keyAvx512(p), clearKey);
}

// Even bytes (blue, red) shifted up to v * 256, odd bytes (green, alpha) masked in place:
// one 16-bit high multiply each, rounded as in the AVX2 loop.
KELVIRA_AVX512 inline __m512i dimFixedStep(__m512i p, __m512i mul)
{
    const __m512i highByte = _mm512_set1_epi16(static_cast<short>(0xFF00));
    const __m512i half = _mm512_set1_epi16(128);
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i clearKey = _mm512_set1_epi32(static_cast<int>(ClearKey));
    const __m512i even =
        _mm512_srli_epi16(_mm512_add_epi16(_mm512_mulhi_epu16(_mm512_slli_epi16(p, 8), mul), half), 8);
    const __m512i odd = _mm512_add_epi16(_mm512_mulhi_epu16(_mm512_and_si512(p, highByte), mul), half);
    // even | (odd & 0xFF00), then opaque.
    const __m512i dim = _mm512_or_si512(_mm512_ternarylogic_epi32(even, odd, highByte, 0xF8), opaque);
    return _mm512_mask_mov_epi32(dim, keyAvx512(p), clearKey);
}

// Every byte looked up in the table: two two-register permutations cover entries 0 to 127
// and 128 to 255, the high bit of the byte picks between them.
struct Table512
{
    __m512i t0, t1, t2, t3;
};

KELVIRA_VBMI inline __m512i dimTableStep(__m512i p, const Table512& t)
{
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i clearKey = _mm512_set1_epi32(static_cast<int>(ClearKey));
    const __m512i low = _mm512_permutex2var_epi8(t.t0, p, t.t1);
    const __m512i high = _mm512_permutex2var_epi8(t.t2, p, t.t3);
    const __m512i dim = _mm512_or_si512(_mm512_mask_blend_epi8(_mm512_movepi8_mask(p), low, high), opaque);
    return _mm512_mask_mov_epi32(dim, keyAvx512(p), clearKey);
}

} // namespace

KELVIRA_AVX512 void snapKeyAvx512(uint32_t* pixels, size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(pixels + i, snapStep(_mm512_loadu_si512(pixels + i)));
    if (i < count) {
        const __mmask16 rest = restMask(count - i);
        _mm512_mask_storeu_epi32(pixels + i, rest, snapStep(_mm512_maskz_loadu_epi32(rest, pixels + i)));
    }
}

KELVIRA_AVX512 void dimFixedAvx512(uint32_t* pixels, size_t count, uint32_t m)
{
    const __m512i mul = _mm512_set1_epi16(static_cast<short>(m));
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(pixels + i, dimFixedStep(_mm512_loadu_si512(pixels + i), mul));
    if (i < count) {
        const __mmask16 rest = restMask(count - i);
        _mm512_mask_storeu_epi32(pixels + i, rest,
                                 dimFixedStep(_mm512_maskz_loadu_epi32(rest, pixels + i), mul));
    }
}

KELVIRA_VBMI void dimTableVbmi(uint32_t* pixels, size_t count, const uint8_t* lut)
{
    const Table512 t{_mm512_loadu_si512(lut), _mm512_loadu_si512(lut + 64), _mm512_loadu_si512(lut + 128),
                     _mm512_loadu_si512(lut + 192)};
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(pixels + i, dimTableStep(_mm512_loadu_si512(pixels + i), t));
    if (i < count) {
        const __mmask16 rest = restMask(count - i);
        _mm512_mask_storeu_epi32(pixels + i, rest,
                                 dimTableStep(_mm512_maskz_loadu_epi32(rest, pixels + i), t));
    }
}

#endif

} // namespace brightness::paths
