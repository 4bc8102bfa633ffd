/*
 * Packs the four jackpot figures into nine base-79 digits and unpacks them, both ways walking the
 * same widths, so position alone separates the figures.
 */
#include "proto/JackpotDigits.h"

#include "proto/VeskEncrypt.h"

#include <algorithm>
#include <limits>

namespace jackpot {

namespace {

// The widths add up to DigitsLength; two digits reach 79 * 79 - 1 = 6240.
constexpr std::array<size_t, 4> Widths{3, 2, 2, 2};

std::string padded(int value, size_t width)
{
    std::string digits = m_VeskEncrypt::ToBase79(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Three digits can exceed 16 bits, so a plain cast would wrap.
int16_t clamped16(long long value)
{
    return static_cast<int16_t>(std::clamp<long long>(value, std::numeric_limits<int16_t>::min(),
                                                      std::numeric_limits<int16_t>::max()));
}

} // namespace

std::string encode(const std::array<int, 4>& figures)
{
    std::string out;
    for (size_t k = 0; k < 4; ++k)
        out += padded(std::clamp(figures[k], 0, Cap[k]), Widths[k]);
    return out;
}

std::array<int16_t, 4> decode(std::string_view digits)
{
    std::array<int16_t, 4> figures{};
    size_t from = 0;
    for (size_t k = 0; k < 4; ++k) {
        // substr throws when its start is past the end, so a short text yields an empty part
        // instead.
        const std::string_view part =
            from < digits.size() ? digits.substr(from, Widths[k]) : std::string_view();
        figures[k] = clamped16(m_VeskEncrypt::FromBase79(part));
        from += Widths[k];
    }
    return figures;
}

} // namespace jackpot
