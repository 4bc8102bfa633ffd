#pragma once
// The loops of the brightness pass, one per instruction set. Each one gives the pixels of the
// plain loop; the caller picks one the processor has.

#include <cstddef>
#include <cstdint>

namespace brightness::paths {

// Key-like pixels become ClearKey, every other pixel opaque.
void snapKeyPlain(uint32_t* pixels, size_t count);
// The same and, for the other pixels, each channel v dimmed to (v * m + 32768) >> 16.
void dimFixedPlain(uint32_t* pixels, size_t count, uint32_t m);
// The same with each channel v dimmed to lut[v].
void dimTablePlain(uint32_t* pixels, size_t count, const uint8_t* lut);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELVIRA_BRIGHTNESS_VECTOR_PATHS 1
// Eight pixels at a time (AVX2); m below 65536.
void snapKeyAvx2(uint32_t* pixels, size_t count);
void dimFixedAvx2(uint32_t* pixels, size_t count, uint32_t m);
// Sixteen pixels at a time (AVX-512BW); m below 65536.
void snapKeyAvx512(uint32_t* pixels, size_t count);
void dimFixedAvx512(uint32_t* pixels, size_t count, uint32_t m);
// Sixteen pixels at a time, the channels looked up in the 256-entry lut (AVX-512 VBMI).
void dimTableVbmi(uint32_t* pixels, size_t count, const uint8_t* lut);
#endif

} // namespace brightness::paths
