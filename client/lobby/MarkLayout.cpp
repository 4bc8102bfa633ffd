/*
 * Gives each character of a marks text its pixel offset and colour in one pass from left to right.
 * Red starts where a red word begins and holds until the next space.
 */
#include "lobby/MarkLayout.h"

namespace lobby {

namespace {

bool beginsRedWord(std::string_view rest)
{
    // Matched as prefixes, so STRf counts too. The m and jp forms are listed so that these leading
    // letters are red as well.
    static constexpr std::string_view RedWords[] = {"STR",  "mSTR",  "jpSTR",  "5K",     "m5K",
                                                    "jp5K", "ROYAL", "mROYAL", "jpROYAL"};
    for (std::string_view w : RedWords)
        if (rest.starts_with(w))
            return true;
    return false;
}

} // namespace

int markAdvance(char c)
{
    switch (c) {
    case 'm':
        return 11;
    case 'O':
    case 'T':
        return 8;
    case 'A':
    case 'R':
    case 'K':
    case '5':
    case 'p':
        return 7;
    case 'f':
    case 'J':
    case 'L':
        return 5;
    case ' ':
        return 4;
    case '/':
    case 'j':
        return 3;
    default:
        return 6;
    }
}

std::vector<MarkGlyph> layoutMarks(std::string_view text)
{
    std::vector<MarkGlyph> glyphs;
    glyphs.reserve(text.size());
    int x = 0;
    bool red = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ')
            red = false;
        else if (beginsRedWord(text.substr(i)))
            red = true;
        glyphs.push_back({c, x, red});
        // For mSTR the offsets are 0, 11, 17 and 25.
        x += markAdvance(c);
    }
    return glyphs;
}

} // namespace lobby
