// Layout values of the three display modes.

#include "render/Layout.h"

#include <gtest/gtest.h>

namespace {

// Width and height in pixels, then the twips per pixel: 1920 * 15 = 28800 twips across.
const ScreenInfo FullHd{1920, 1080, 15, 15};

struct Expected
{
    int mode;
    bool strip;
    // Positions are in pixels and the window's size is in twips, so a windowW of 8400 is 560
    // pixels at 15 twips each.
    int S, originX, originY, cardLeft, cardTop, statusRowY, payNameX, payValueX, winBoxX, windowW, windowH;
};

TEST(Layout, ValuesOfEachMode)
{
    // The strip pushes everything below it down by its height and leaves the x values alone. In
    // medium cardTop goes from 192 to 212, and the window grows by 20 * 15 = 300 twips. Full
    // screen keeps large mode's distances from the origin: cardLeft is 19 + 5 = 24 right of it in
    // large, and 564 - 540 = 24 here.
    const Expected cases[] = {
        // Medium with and without the strip.
        {2, true, 20, -5, 25, 10, 212, 475, 171, 379, 91, 8400, 8175},
        {2, false, 0, -5, 5, 10, 192, 455, 171, 379, 91, 8400, 7875},
        // Large.
        {3, true, 25, -5, 35, 19, 310, 697, 259, 571, 139, 12600, 11700},
        {3, false, 0, -5, 10, 19, 285, 672, 259, 571, 139, 12600, 11325},
        // Full screen on 1920 x 1080: the board centred.
        {4, true, 25, 540, 157, 564, 432, 819, 804, 1116, 684, 28800, 16200},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << e.mode << (e.strip ? " with" : " without") << " strip");
        const Layout L = Constants::computeLayout(e.mode, e.strip, FullHd);
        EXPECT_EQ(L.DisplayMode, e.mode);
        EXPECT_EQ(L.ScrollStripH, e.S);
        EXPECT_EQ(L.OriginX, e.originX);
        EXPECT_EQ(L.OriginY, e.originY);
        EXPECT_EQ(L.CardLeft, e.cardLeft);
        EXPECT_EQ(L.CardTop, e.cardTop);
        EXPECT_EQ(L.StatusRowY, e.statusRowY);
        EXPECT_EQ(L.PayNameX, e.payNameX);
        EXPECT_EQ(L.PayValueX, e.payValueX);
        EXPECT_EQ(L.WinBoxX, e.winBoxX);
        EXPECT_EQ(L.WindowWidthTwips, e.windowW);
        EXPECT_EQ(L.WindowHeightTwips, e.windowH);
        // The strip's rectangle has height 0 when the strip is off.
        EXPECT_EQ(L.picScroll.height(), e.S);
        // The status line and the cards fit on the board.
        EXPECT_LE(L.StatusRowY + L.CellH, L.Board.height());
        // QRect::right() is left + width - 1, so the 1 is added back to get the edge where the
        // last card ends.
        EXPECT_LE(L.CardPlace[6].right() + 1, L.Board.width());
    }
}

TEST(Layout, CellAndCardSizes)
{
    const Layout m = Constants::computeLayout(2, true, FullHd);
    const Layout l = Constants::computeLayout(3, true, FullHd);
    // The tuples compare seven sizes in one go, so the order of the names must match the order of
    // the numbers below. DigitW is also the distance between wide glyphs: 21 in medium, 32 in
    // large.
    EXPECT_EQ(std::tie(m.CellW, m.CellH, m.DigitW, m.CardStepX, m.CardStaggerY, m.CardW, m.CardH),
              std::make_tuple(16, 17, 21, 70, 18, 113, 218));
    EXPECT_EQ(std::tie(l.CellW, l.CellH, l.DigitW, l.CardStepX, l.CardStaggerY, l.CardW, l.CardH),
              std::make_tuple(24, 25, 32, 105, 27, 165, 318));
    EXPECT_EQ(m.ShapeJP.width(), 365);
    EXPECT_EQ(l.ShapeJP.width(), 556);
    // The bar begins one cell right of PayNameX, less a small margin: 171 + 16 - 5 = 182 in medium
    // and 259 + 24 - 10 = 273 in large.
    EXPECT_EQ(m.ShapeJP.left(), m.PayNameX + 16 - 5);
    EXPECT_EQ(l.ShapeJP.left(), l.PayNameX + 24 - 10);
}

// The cards overlap from left to right, the odd ones lower; large mode's last card ends at 814
// in an 840-pixel window.
TEST(Layout, CardPlaces)
{
    const Layout L = Constants::computeLayout(3, true, FullHd);
    EXPECT_EQ(L.CardPlace[0], QRect(19, 310, 165, 318));
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(L.CardPlace[static_cast<size_t>(i)].left(), 19 + i * 105);
        // i % 2 lowers cards 1, 3 and 5: card 3 has its top at 310 + 27 = 337, card 4 is back at
        // 310.
        EXPECT_EQ(L.CardPlace[static_cast<size_t>(i)].top(), 310 + (i % 2) * 27);
    }
    // 19 + 6 * 105 + 165 = 814. Adding the width avoids QRect::right(), which would give 813.
    EXPECT_EQ(L.CardPlace[6].left() + L.CardPlace[6].width(), 814);
    EXPECT_EQ(L.WindowWidthTwips / 15, 840);
    const Layout m = Constants::computeLayout(2, true, FullHd);
    EXPECT_EQ(m.CardPlace[0], QRect(10, 212, 113, 218));
    EXPECT_EQ(m.CardPlace[3].topLeft(), QPoint(220, 230));
}

// The double-up row: the face-down card near the left edge, the six cards from a fixed place.
TEST(Layout, GambleRowPlaces)
{
    const struct
    {
        int mode;
        // The left edge of place 0, that of place 1, and the distance between the places after it.
        // In medium the last card starts at 205 + 5 * 45 = 430.
        int first, second, step;
    } cases[] = {
        {2, -5 + 15, 205, 45},
        {3, -5 + 20, 305, 70},
        {4, 540 + 25, 540 + 310, 70}, // full screen on 1920 x 1080: OriginX 540
    };
    for (const auto& c : cases) {
        const Layout L = Constants::computeLayout(c.mode, true, FullHd);
        EXPECT_EQ(L.GambleCardLeft[0], c.first) << "mode " << c.mode;
        // Starting at 1 keeps the unsigned i - 1 from wrapping round; place 0 was checked on its
        // own.
        for (size_t i = 1; i < 7; ++i)
            EXPECT_EQ(L.GambleCardLeft[i], c.second + static_cast<int>(i - 1) * c.step) << "mode " << c.mode;
    }
}

TEST(Layout, FullScreenCentresTheBoardAndKeepsItBelowTheStrip)
{
    // 1280 x 800: (12000 - 11500) / 2 / 15 = 16.67 is raised to S + 10.
    const Layout small = Constants::computeLayout(4, true, ScreenInfo{1280, 800, 15, 15});
    // The strip is 25 high in this mode, so the smallest origin is 25 + 10 = 35.
    EXPECT_EQ(small.OriginY, 35);
    // Across there is room to centre: (1280 - 840) / 2 = 220.
    EXPECT_EQ(small.OriginX, 220);
    EXPECT_TRUE(small.FullScreen);
    // Origins round halves to the even number: (841 - 840) / 2 = 0.5 -> 0, (843 - 840) / 2 = 1.5 -> 2.
    EXPECT_EQ(Constants::computeLayout(4, true, ScreenInfo{841, 1080, 15, 15}).OriginX, 0);
    EXPECT_EQ(Constants::computeLayout(4, true, ScreenInfo{843, 1080, 15, 15}).OriginX, 2);
}

TEST(Layout, MouseAreasAndHighlightRows)
{
    const Layout L = Constants::computeLayout(2, true, FullHd);
    // An Area is given as top, left, bottom, right. This one is one cell high (42 - 25 = 17) and
    // six cells wide (107 - 11 = 96). The extra parentheses keep the macro from splitting its
    // arguments at the commas in the braces.
    EXPECT_EQ(L.RankArea, (Area{25, 11, 42, 107}));
    EXPECT_EQ(L.CreditAreas[1], (Area{42, 11, 59, 107}));
    EXPECT_EQ(L.CreditAreas[2], (Area{59, 43, 76, 155}));
    // contains takes x before y, the other way round from the order in the braces, and the left
    // and top edges belong to the area.
    EXPECT_TRUE(L.CreditAreas[2].contains(43, 59));
    EXPECT_FALSE(L.CreditAreas[2].contains(42, 59));
    // Rows count from 1, so nine rows of 17 lie above the tenth: 25 + 153 = 178.
    EXPECT_EQ(Constants::HighlightRestTop(L), 25 + 9 * 17);
    EXPECT_EQ(Constants::HighlightRowTop(L, 1), 25);
    EXPECT_EQ(Constants::HighlightRowTop(L, 10), Constants::HighlightRestTop(L));
    EXPECT_EQ(L.ShapeJP.top(), Constants::HighlightRestTop(L));
    EXPECT_EQ(L.ShapeJP.height(), 17);
}

TEST(Layout, LargeModesNeedAScreenOf12600By11500Twips)
{
    // Both limits are included. 840 * 15 is exactly 12600, and 767 * 15 = 11505 passes while 766 *
    // 15 = 11490 does not. The last row has few pixels but 10 twips in each, which gives exactly
    // 12600 by 11500.
    const struct
    {
        ScreenInfo screen;
        bool fits;
    } cases[] = {
        {{1920, 1080, 15, 15}, true}, {{840, 767, 15, 15}, true},  {{839, 1080, 15, 15}, false},
        {{1920, 766, 15, 15}, false}, {{800, 600, 15, 15}, false}, {{1260, 1150, 10, 10}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Constants::screenFitsLargeModes(c.screen), c.fits)
            << c.screen.WidthPx << " x " << c.screen.HeightPx << " at " << c.screen.TwipsPerPixelX;
}

} // namespace
