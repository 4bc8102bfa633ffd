// The text primitive: glyph positions, spacing, the repeated-cell rule, clipping.

#include "BoardFixture.h"

namespace {

class DrawTextTest : public BoardFixture
{
};

// "FUL= A" drawn at x in medium: F at x + 16, the blank after "=" at x + 80, A at x + 96.
TEST_F(DrawTextTest, RankTextPositionsInMedium)
{
    const int x = 40, y = 30;
    // Character k of the string, counted from 1, lands at x + k * 16 in this mode: "=" is the
    // fourth, so it stands at 40 + 64 = 104.
    draw->DrawText("FUL= A", x, y, glyph::White, false, false);
    EXPECT_TRUE(cellIs(x + 16, y, glyph::White, glyph::cellOf('F')));
    EXPECT_TRUE(cellIs(x + 64, y, glyph::White, glyph::cellOf('=')));
    EXPECT_TRUE(cellIs(x + 80, y, glyph::White, 39));
    EXPECT_TRUE(cellIs(x + 96, y, glyph::White, glyph::cellOf('A')));
    EXPECT_TRUE(blackAt(QRect(x, y, 16, 15))) << "nothing is drawn at x itself";
}

TEST_F(DrawTextTest, SpacingOfEachMode)
{
    const struct
    {
        int mode;
        bool tight, wide;
        // The expected distance between glyphs. Tight wins when both flags are set: mode 2 gives
        // 15 either way, not 21.
        int step;
    } cases[] = {
        {2, false, false, 16}, {2, true, false, 15}, {2, false, true, 21}, {2, true, true, 15},
        {3, false, false, 24}, {3, true, false, 22}, {3, false, true, 32}, {4, false, true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tight " << c.tight << " wide " << c.wide);
        setMode(c.mode);
        draw->DrawText("1234", 100, 100, glyph::Green, c.tight, c.wide);
        // The digits 1 to 4 sit in cells 26 to 29, hence 25 + k. The step goes along as the last
        // argument because tight glyphs start 15 apart though a medium cell is 16 wide.
        for (int k = 1; k <= 4; ++k)
            EXPECT_TRUE(cellIs(100 + k * c.step, 100, glyph::Green, 25 + k, c.step)) << "digit " << k;
        // The last glyph is whole; the board right of it is untouched.
        EXPECT_TRUE(cellIs(100 + 4 * c.step, 100, glyph::Green, 29));
        EXPECT_TRUE(blackAt(QRect(100 + 5 * c.step, 100, 30, 30)));
    }
}

// A character outside the glyph set shows the cell of the character before it.
TEST_F(DrawTextTest, CharactersOutsideTheSetRepeatTheCellBefore)
{
    const struct
    {
        const char* text;
        // With nothing before it, an unknown character shows the cell of A, so "-5" reads "A5". A
        // run of them repeats the same cell, and small letters show the capitals' cells.
        const char* shown;
    } cases[] = {
        {"1-2", "112"}, {"-5", "A5"},   {"AB..C", "ABBBC"}, {"x-y", "XXY"},
        {"9%", "99"},   {"a b", "A B"}, {"(1)", "(1)"},     {"\xe9t\xe9", "ATT"},
    };
    for (const auto& c : cases) {
        // Clearing keeps the glyphs of the previous row from being taken for this one's.
        img.fill(Qt::black);
        draw->DrawText(c.text, 0, 40, glyph::Yellow, false, false);
        EXPECT_TRUE(textAt(c.shown, 0, 40, glyph::Yellow)) << c.text;
    }
}

TEST_F(DrawTextTest, ClipsAtTheBoardEdgesAndEmptyTextDrawsNothing)
{
    draw->DrawText("KELVIRA", -30, -5, glyph::Red, false, false); // first glyph at -14
    EXPECT_TRUE(cellIs(-14, -5, glyph::Red, glyph::cellOf('K')));
    EXPECT_TRUE(cellIs(2, -5, glyph::Red, glyph::cellOf('E')));
    // The first Z starts 24 pixels from the right edge and the second 8; the other six begin
    // beyond it.
    draw->DrawText("ZZZZZZZZ", img.width() - 40, img.height() - 5, glyph::Red, false, false);
    // Taken after the clipped texts, so the comparison below covers just the empty text and the
    // one far outside.
    const QImage before = img;
    draw->DrawText("", 10, 10, glyph::Red, false, false);
    draw->DrawText("ABC", 5000, 5000, glyph::Red, false, false);
    EXPECT_EQ(img, before);
}

TEST_F(DrawTextTest, ColoursAndStripsFollowTheMode)
{
    draw->DrawText("W", 0, 0, glyph::Red, false, false);
    EXPECT_TRUE(cellIs(16, 0, glyph::Red, glyph::cellOf('W')));
    // The same cell must differ from the green strip's, or a match would say nothing about colour.
    EXPECT_FALSE(cellIs(16, 0, glyph::Green, glyph::cellOf('W')));
    setMode(3);
    draw->DrawText("W", 0, 0, glyph::Green, false, false);
    EXPECT_TRUE(cellIs(24, 0, glyph::Green, glyph::cellOf('W')));
    EXPECT_EQ(font(glyph::Green).cellWidth(), 24);
    EXPECT_EQ(font(glyph::Green).cellHeight(), 23);
}

} // namespace
