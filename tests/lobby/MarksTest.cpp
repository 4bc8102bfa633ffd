// Mark words of the table list and the placing and colouring of the marks column.
#include "lobby/MarkLayout.h"
#include "lobby/MarkWords.h"

#include <gtest/gtest.h>

namespace {

MarkWordTable markWordTable()
{
    MarkWordTable words;
    Constants::InitMarkWords(words);
    return words;
}

} // namespace

TEST(MarkWords, CodesGiveWordsAndBadCodesGiveSlash)
{
    const MarkWordTable words = markWordTable();
    struct Case
    {
        const char* codes;
        const char* marks;
    };
    const Case cases[] = {
        {"BFj/", "ROYAL 5K jpSTR /"},
        {"", "/"},
        {"   ", "/"},
        {"///", "/ / /"},
        // Group boundaries: the fourth code of each group carries the "f".
        {"DEFI", "ROYAL ROYALf 5K 5Kf"},
        {"QRUZ]", "4Kf mROYAL mROYALf mSTR mSTRf"},
        {"^ab", "m4K m4Kf jpROYAL"},
        {"nq", "jp4K jp4Kf"},
        // Entry 0 ("A") is empty; the blanks round it stay inside and are trimmed outside.
        {"AB", "ROYAL"},
        {"BAB", "ROYAL  ROYAL"},
        // Any code outside the table makes the whole cell "/".
        {"B@", "/"},
        {"Br", "/"},
        {"B C", "/"},
        {"B\xC1", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageHandler::FormatMarks(words, c.codes), c.marks) << '"' << c.codes << '"';
}

TEST(MarkLayout, AdvancesAndColoursFollowTheWords)
{
    const std::string text = " ROYAL 5K jpSTR /";
    const std::vector<lobby::MarkGlyph> glyphs = lobby::layoutMarks(text);
    ASSERT_EQ(glyphs.size(), text.size());

    const int x[] = {0, 4, 11, 19, 25, 32, 37, 41, 48, 55, 59, 62, 69, 75, 83, 90, 94};
    const char* red = "_RRRRR_RR_RRRRR__"; // R red, _ black
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(glyphs[i].ch, text[i]);
        EXPECT_EQ(glyphs[i].x, x[i]) << "character " << i;
        EXPECT_EQ(glyphs[i].red, red[i] == 'R') << "character " << i << " '" << text[i] << "'";
    }
}

TEST(MarkLayout, FourOfAKindStaysBlackOtherWordsTurnRedWithTheirSuffix)
{
    const std::string text = "4K m4Kf STRf mROYALf jp5K jp4K m5K";
    const char* red = "________RRRR_RRRRRRR_RRRR______RRR";
    const std::vector<lobby::MarkGlyph> glyphs = lobby::layoutMarks(text);
    ASSERT_EQ(glyphs.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(glyphs[i].red, red[i] == 'R') << "character " << i << " '" << text[i] << "'";
}

TEST(MarkLayout, AdvanceTable)
{
    const std::pair<char, int> cases[] = {{'m', 11}, {'O', 8}, {'T', 8}, {'A', 7}, {'R', 7}, {'K', 7},
                                          {'5', 7},  {'p', 7}, {'f', 5}, {'J', 5}, {'L', 5}, {' ', 4},
                                          {'/', 3},  {'j', 3}, {'Y', 6}, {'S', 6}, {'4', 6}, {'\xE9', 6}};
    for (const auto& [c, advance] : cases)
        EXPECT_EQ(lobby::markAdvance(c), advance) << c;
}
