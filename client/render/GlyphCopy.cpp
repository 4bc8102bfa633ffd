/*
 * Copies rows of pixels with one of three kernels: plain, AVX2 or AVX-512. The callers describe
 * the work as pieces, and each kernel goes piece by piece and row by row, so the order of the
 * pieces decides overlaps. copyRows without an Isa chooses its kernel at the first call through
 * best and kernelOf; the other form chooses at each call.
 */
#include "render/GlyphCopy.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KELVIRA_GLYPHCOPY_X86 1
#endif

namespace glyphcopy {

namespace {

// Copies the rows of one piece with a fixed row size, which the compiler unrolls.
template <uint32_t Bytes>
void copyFixed(const uchar* s, uchar* d, int rows, qsizetype srcStride, qsizetype dstStride)
{
    // A memcpy whose size is known at compile time can become a few plain moves instead of a
    // library call.
    for (int r = 0; r < rows; ++r, s += srcStride, d += dstStride)
        std::memcpy(d, s, Bytes);
}

// The common cell widths (16 and 24 pixels, and twice that) as fixed-size copies; anything
// else (a clipped cell, a run of cells) by the library.
void copyRowsPlain(const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride)
{
    for (int i = 0; i < count; ++i) {
        const uchar* s = pieces[i].src;
        uchar* d = pieces[i].dst;
        switch (pieces[i].bytes) {
        case 16 * 4:
            copyFixed<16 * 4>(s, d, rows, srcStride, dstStride);
            break;
        case 24 * 4:
            copyFixed<24 * 4>(s, d, rows, srcStride, dstStride);
            break;
        case 32 * 4:
            copyFixed<32 * 4>(s, d, rows, srcStride, dstStride);
            break;
        case 48 * 4:
            copyFixed<48 * 4>(s, d, rows, srcStride, dstStride);
            break;
        default:
            for (int r = 0; r < rows; ++r, s += srcStride, d += dstStride)
                std::memcpy(d, s, pieces[i].bytes);
        }
    }
}

#ifdef KELVIRA_GLYPHCOPY_X86

// The target attribute allows AVX2 instructions in this function alone, so the rest still runs on
// a CPU without them; kernelOf hands it out only after asking available.
__attribute__((target("avx2"))) void copyRowsAvx2(const Piece* pieces, int count, int rows,
                                                  qsizetype srcStride, qsizetype dstStride)
{
    for (int i = 0; i < count; ++i) {
        const uchar* s0 = pieces[i].src;
        uchar* d0 = pieces[i].dst;
        const uint32_t bytes = pieces[i].bytes;
        for (int r = 0; r < rows; ++r, s0 += srcStride, d0 += dstStride) {
            const uchar* s = s0;
            uchar* d = d0;
            uint32_t b = bytes;
            // A row of 60 bytes, 15 pixels, takes one move of 32, one of 16 and a memcpy of the
            // last 12. The unaligned loads and stores are needed because a clipped cell can start
            // at any pixel.
            for (; b >= 32; b -= 32, s += 32, d += 32)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
            if (b >= 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
                b -= 16, s += 16, d += 16;
            }
            if (b != 0)
                std::memcpy(d, s, b);
        }
    }
}

__attribute__((target("avx512f,avx512bw"))) void copyRowsAvx512(const Piece* pieces, int count, int rows,
                                                                qsizetype srcStride, qsizetype dstStride)
{
    for (int i = 0; i < count; ++i) {
        const uchar* s0 = pieces[i].src;
        uchar* d0 = pieces[i].dst;
        const uint32_t bytes = pieces[i].bytes;
        if (bytes == 24 * 4) { // a whole large cell: one 64-byte and one 32-byte move a row
            for (int r = 0; r < rows; ++r, s0 += srcStride, d0 += dstStride) {
                _mm512_storeu_si512(d0, _mm512_loadu_si512(s0));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d0 + 64),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s0 + 64)));
            }
            continue;
        }
        // One bit for each byte left after the 64-byte moves: 100 bytes leave 36, so the low 36
        // bits are set. A multiple of 64 gives a mask of 0, and the shift stays below 64.
        const __mmask64 tail = (uint64_t{1} << (bytes % 64)) - 1;
        for (int r = 0; r < rows; ++r, s0 += srcStride, d0 += dstStride) {
            const uchar* s = s0;
            uchar* d = d0;
            for (uint32_t b = bytes; b >= 64; b -= 64, s += 64, d += 64)
                _mm512_storeu_si512(d, _mm512_loadu_si512(s));
            // The masked load and store touch only the bytes selected, so nothing beyond the end
            // of the row is read or written.
            if (tail != 0)
                _mm512_mask_storeu_epi8(d, tail, _mm512_maskz_loadu_epi8(tail, s));
        }
    }
}

#endif

using Kernel = void (*)(const Piece*, int, int, qsizetype, qsizetype);

// Falls back step by step: a request for AVX-512 on a CPU without it gets AVX2 if present,
// otherwise the plain copy. The result is never null.
Kernel kernelOf(Isa isa)
{
#ifdef KELVIRA_GLYPHCOPY_X86
    if (isa == Isa::Avx512 && available(Isa::Avx512))
        return copyRowsAvx512;
    if (isa != Isa::Plain && available(Isa::Avx2))
        return copyRowsAvx2;
#else
    (void)isa;
#endif
    return copyRowsPlain;
}

} // namespace

bool available(Isa isa)
{
    switch (isa) {
    case Isa::Plain:
        return true;
#ifdef KELVIRA_GLYPHCOPY_X86
    case Isa::Avx2:
        return __builtin_cpu_supports("avx2");
    case Isa::Avx512:
        // Both features are required, since the byte masks of the row tail belong to AVX-512BW and
        // not to the base set.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    // In a build for another processor the vector cases are not compiled, so they end here as
    // unavailable.
    default:
        return false;
    }
}

Isa best()
{
    return available(Isa::Avx512) ? Isa::Avx512 : available(Isa::Avx2) ? Isa::Avx2 : Isa::Plain;
}

void copyRows(const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride)
{
    // A static local is initialised once, even with several threads calling, so the CPU is not
    // asked again for each text.
    static const Kernel kernel = kernelOf(best());
    kernel(pieces, count, rows, srcStride, dstStride);
}

void copyRows(Isa isa, const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride)
{
    kernelOf(isa)(pieces, count, rows, srcStride, dstStride);
}

} // namespace glyphcopy
