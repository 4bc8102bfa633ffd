/*
 * Turns short card texts into numbers from 1 to 54, so a test can write a hand as one string. The
 * array template splits the string on whitespace and converts word by word; a bad word or a wrong
 * count throws.
 */
#pragma once
// Readable cards for tests: "As" ace of spades, "Th" ten of hearts, "BJ"/"RJ" the jokers.

#include <array>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

namespace cardtext {

inline uint8_t code(const std::string& t)
{
    if (t == "BJ")
        return 53;
    if (t == "RJ")
        return 54;
    static const std::string ranks = "A23456789TJQK";
    static const std::string suits = "shdc";
    const size_t r = t.size() == 2 ? ranks.find(t[0]) : std::string::npos;
    const size_t s = t.size() == 2 ? suits.find(t[1]) : std::string::npos;
    if (r == std::string::npos || s == std::string::npos)
        throw std::invalid_argument("bad card " + t);
    // The suit picks a block of 13: "As" gives 0 * 13 + 0 + 1 = 1, "Th" 1 * 13 + 9 + 1 = 23.
    return static_cast<uint8_t>(s * 13 + r + 1);
}

template <size_t N> std::array<uint8_t, N> cards(const std::string& text)
{
    std::array<uint8_t, N> out{};
    std::istringstream in(text);
    std::string t;
    size_t i = 0;
    while (in >> t) {
        if (i >= N)
            throw std::invalid_argument("too many cards: " + text);
        out[i++] = code(t);
    }
    if (i != N)
        throw std::invalid_argument("too few cards: " + text);
    return out;
}

} // namespace cardtext
