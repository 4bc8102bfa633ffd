/*
 * Builds a table of mark words and turns a string of one-character codes into those words, parted
 * by spaces.
 */
#include "lobby/MarkWords.h"

namespace Constants {

void InitMarkWords(MarkWordTable& words)
{
    static constexpr const char* Groups[12] = {"ROYAL", "5K",  "STR",     "4K",   "mROYAL", "m5K",
                                               "mSTR",  "m4K", "jpROYAL", "jp5K", "jpSTR",  "jp4K"};
    words[0].clear();
    for (size_t g = 0; g < std::size(Groups); ++g) {
        // Group g fills entries 1 + 4g to 4 + 4g: three equal words, then the one with f. STR (g =
        // 2) takes 9 to 12, and the last entry written is 48.
        for (size_t k = 0; k < 3; ++k)
            words[1 + 4 * g + k] = Groups[g];
        words[4 + 4 * g] = std::string(Groups[g]) + "f";
    }
}

} // namespace Constants

namespace MessageHandler {

std::string FormatMarks(const MarkWordTable& words, std::string_view codes)
{
    if (codes.find_first_not_of(' ') == std::string_view::npos)
        return "/";
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            out += ' ';
        const char c = codes[i];
        if (c == '/') {
            out += '/';
            continue;
        }
        // 'A' is entry 0, the empty word, and 'B' is entry 1, so B/F gives "ROYAL / 5K". One code
        // outside the table turns the whole result into a slash.
        const int index = static_cast<unsigned char>(c) - 65;
        if (index < 0 || index >= static_cast<int>(words.size()))
            return "/";
        out += words[static_cast<size_t>(index)];
    }
    // The empty word of 'A' can leave a space at either end; 'A' alone gives an empty string.
    const size_t first = out.find_first_not_of(' ');
    const size_t last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

} // namespace MessageHandler
