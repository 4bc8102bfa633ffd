/*
 * Turns a display mode, the scroll strip switch and the screen size into one filled Layout.
 * computeLayout first sets the sizes and the origin of the mode and then derives most positions
 * from them in whole cells, so the order of its assignments matters. Window sizes are in twips and
 * positions in pixels; the twips per pixel convert between them. The row helpers read just the
 * origin and the cell height, which lets computeLayout call HighlightRestTop on a Layout that is
 * still incomplete.
 */
#include "render/Layout.h"

#include <cmath>

namespace Constants {

namespace {

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: halves to even
}

// Logo and jackpot picture sizes, per picture set.
constexpr QSize Logo50Size(679, 240);
constexpr QSize Logo60Size(504, 144);

} // namespace

bool screenFitsLargeModes(const ScreenInfo& s)
{
    // Compared in twips: at 15 twips per pixel the screen must be at least 840 pixels wide and 767
    // high. A twips value of 0 is not replaced here as it is in computeLayout, so it gives false.
    return s.HeightPx * s.TwipsPerPixelY >= 11500 && s.WidthPx * s.TwipsPerPixelX >= 12600;
}

int HighlightRestTop(const Layout& L)
{
    return L.OriginY + 9 * L.CellH;
}

int HighlightRowTop(const Layout& L, int HighlightRow)
{
    // Pay rows count from 1: row 10 gives OriginY + 9 * CellH, the same place as HighlightRestTop.
    return L.OriginY + L.CellH * (HighlightRow - 1);
}

Layout computeLayout(int mode, bool showScrollStrip, const ScreenInfo& screen)
{
    Layout L;
    L.DisplayMode = (mode == 3 || mode == 4) ? mode : 2;
    L.ShowScrollStrip = showScrollStrip;
    const bool medium = L.DisplayMode == 2;
    // Both values are divisors below, so zero or a negative number is replaced by 15.
    const int tppX = screen.TwipsPerPixelX > 0 ? screen.TwipsPerPixelX : 15;
    const int tppY = screen.TwipsPerPixelY > 0 ? screen.TwipsPerPixelY : 15;
    const int S = showScrollStrip ? (medium ? 20 : 25) : 0;
    L.ScrollStripH = S;
    QSize logo;

    if (medium) {
        L.WindowWidthTwips = 8400;
        // 7950 already contains 5 pixels of strip. At 15 twips per pixel a strip of 20 gives 7950
        // + 15 * 15 = 8175, and no strip gives 7875.
        L.WindowHeightTwips = 7950 + (S - 5) * tppY;
        L.CellW = 16, L.CellH = 17, L.DigitW = 21;
        L.OriginY = S + 5, L.OriginX = -5;
        L.CardLeft = 10, L.CardStepX = 70, L.CardStaggerY = 18, L.CardW = 113, L.CardH = 218;
        logo = Logo60Size;
    } else {
        L.CellW = 24, L.CellH = 25, L.DigitW = 32;
        L.CardStepX = 105, L.CardStaggerY = 27, L.CardW = 165, L.CardH = 318;
        logo = Logo50Size;
        if (L.DisplayMode == 3) {
            L.WindowWidthTwips = 12600;
            L.WindowHeightTwips = 11400 + (S - 5) * tppY;
            L.OriginY = S + 10, L.OriginX = -5;
        } else {
            L.FullScreen = true;
            L.WindowWidthTwips = screen.WidthPx * tppX;
            L.WindowHeightTwips = screen.HeightPx * tppY;
            // Centres an area of 12600 x 11500 twips. A screen of 1920 x 1080 at 15 twips per
            // pixel is 28800 x 16200 twips, which puts the origin at 540, 157. On a low screen the
            // test below keeps the board clear of the strip.
            L.OriginY = roundHalfEven((L.WindowHeightTwips - 11500) / 2.0 / tppY);
            L.OriginX = roundHalfEven((L.WindowWidthTwips - 12600) / 2.0 / tppX);
            if (L.OriginY < S + 10)
                L.OriginY = S + 10;
        }
        L.CardLeft = L.OriginX + L.CellW;
    }
    L.CardTop = L.OriginY + 11 * L.CellH;
    L.PayNameX = L.OriginX + 11 * L.CellW;
    L.PayValueX = L.OriginX + 24 * L.CellW;
    L.WinBoxX = L.OriginX + 6 * L.CellW;
    L.StatusRowY = L.OriginY + 26 * L.CellH + L.CellH / 2;

    L.Board = QSize(roundHalfEven(static_cast<double>(L.WindowWidthTwips) / tppX) - FrameWidthPx,
                    roundHalfEven(static_cast<double>(L.WindowHeightTwips) / tppY) - FrameHeightPx);

    // The picture elements.
    int logoTop = L.CardTop + roundHalfEven((L.CardTop + 2 * L.CardStaggerY - logo.height()) / 2.0);
    if (L.FullScreen)
        logoTop -= L.CardStaggerY;
    L.PicLogo =
        QRect(roundHalfEven((L.Board.width() - logo.width()) / 2.0), logoTop, logo.width(), logo.height());
    const int jpW = medium ? 32 : 48, jpH = medium ? 30 : 46;
    L.imgJP = QRect(L.PayNameX - 2 * L.CellW, L.OriginY, jpW, jpH);
    L.ShapeJP = QRect(L.PayNameX + L.CellW - (medium ? 5 : 10), HighlightRestTop(L),
                      17 * L.DigitW + L.CellW / 2, L.CellH);
    const int star = medium ? 20 : 32;
    L.imgStar = QRect(L.OriginX + 31 * L.CellW, L.StatusRowY - roundHalfEven(L.CellW / 6.0), star, star);
    L.picScroll = QRect(0, 0, L.Board.width(), S);
    L.ScrollFontSize = medium ? 10 : 13;

    // Mouse areas: the full-house rank (row 0), the credit label (row 1) and the credit (row 2).
    L.RankArea = {L.OriginY, L.OriginX + L.CellW, L.OriginY + L.CellH, L.OriginX + 7 * L.CellW};
    L.CreditAreas[1] = {L.OriginY + L.CellH, L.OriginX + L.CellW, L.OriginY + 2 * L.CellH,
                        L.OriginX + 7 * L.CellW};
    L.CreditAreas[2] = {L.OriginY + 2 * L.CellH, L.OriginX + 3 * L.CellW, L.OriginY + 3 * L.CellH,
                        L.OriginX + 10 * L.CellW};

    // Card holders: from left to right, the odd ones lower by the stagger.
    QRect r(L.CardLeft, L.CardTop, L.CardW, L.CardH);
    L.CardPlace[0] = r;
    for (int i = 1; i < 7; ++i) {
        // translate moves r itself: the steps to the right add up while the vertical ones cancel
        // out. In medium mode the lefts run 10, 80, 150 and the tops alternate between CardTop and
        // CardTop + 18.
        r.translate(L.CardStepX, (i % 2 == 1) ? L.CardStaggerY : -L.CardStaggerY);
        L.CardPlace[static_cast<size_t>(i)] = r;
    }

    L.GambleCardLeft[0] = L.OriginX + (L.DisplayMode == 3 ? 20 : L.DisplayMode == 4 ? 25 : 15);
    // Measured from the window edge in medium and large mode; full screen has to add its centred
    // origin.
    L.GambleCardLeft[1] = L.DisplayMode == 3 ? 305 : L.DisplayMode == 4 ? L.OriginX + 310 : 205;
    for (size_t i = 2; i < 7; ++i)
        L.GambleCardLeft[i] = L.GambleCardLeft[i - 1] + (medium ? 45 : 70);
    return L;
}

} // namespace Constants
