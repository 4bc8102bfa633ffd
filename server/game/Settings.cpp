/*
 * Cleans text for one field, byte by byte; dropped control characters do not count towards max.
 */
#include "game/Settings.h"

namespace game {

std::string fieldText(std::string_view text, size_t max)
{
    std::string out;
    for (char c : text) {
        if (out.size() >= max)
            break;
        const auto u = static_cast<unsigned char>(c);
        if (c == ';')
            out += ',';
        else if (u >= 0x20 && u != 0x7F)
            out += c;
    }
    return out;
}

} // namespace game
