#pragma once
// Colour clean-up and dimming of card pictures (module brightness).

#include <cstddef>
#include <cstdint>

class CardHolder;

namespace brightness {

// Pure key green, the holders' transparent colour, as an opaque 32-bit pixel (0xAARRGGBB).
inline constexpr uint32_t KeyGreen = 0xFF00FF00u;
// Key green as the pass writes it into a holder's bitmap (32-bit ARGB): red 0, green 255,
// blue 0 with the reserved byte 0, so the holder shows it as transparent.
inline constexpr uint32_t ClearKey = 0x0000FF00u;

// A pixel whose green exceeds its red and its blue by more than 50 is taken as key green.
constexpr bool isKeyLike(uint32_t px)
{
    const int r = static_cast<int>((px >> 16) & 0xFF), g = static_cast<int>((px >> 8) & 0xFF),
              b = static_cast<int>(px & 0xFF);
    return g - r > 50 && g - b > 50;
}

// The pass over a pixel buffer (0xAARRGGBB): key-like pixels become ClearKey; every other
// pixel becomes opaque and, for a negative amount, has its red, green and blue multiplied by
// f = (100 + amount) / 100 (f in single precision, the product rounded half to even).
void applyToPixels(uint32_t* pixels, size_t count, int amount);

// The instruction sets the pass can run with; applyToPixels takes the widest the processor
// has. Every path gives the same pixels.
enum class Path
{
    Plain,
    Avx2,
    Avx512Bw,   // sixteen pixels at a time
    Avx512Vbmi, // sixteen pixels, the channels by table lookup
};
bool pathAvailable(Path path);
void applyToPixelsWith(Path path, uint32_t* pixels, size_t count, int amount);

// The channel value v after dimming by amount (for amount < 0).
uint8_t dimmed(int v, int amount);

// Runs the pass on the holder's bitmap and shows the result. Called right after a card cell
// is set as the holder's picture: amount 0 for normal cards, -70 for the spare cards.
void SetBrightness(CardHolder& holder, int amount);

} // namespace brightness
