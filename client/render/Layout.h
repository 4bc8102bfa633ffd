#pragma once
// The table window's layout values of the three display modes (module Constants): cell and
// card sizes, the board origin, the positions of every element and the mouse areas.

#include <QRect>
#include <QSize>

#include <array>

// A mouse area as top, left, bottom, right.
struct Area
{
    int Top = 0, Left = 0, Bottom = 0, Right = 0;
    // Inside when top <= y <= bottom and left <= x <= right.
    bool contains(int x, int y) const { return y >= Top && y <= Bottom && x >= Left && x <= Right; }
    bool operator==(const Area&) const = default;
};

// The screen the window is on, in pixels, with the twips per pixel of the system.
struct ScreenInfo
{
    int WidthPx = 1920;
    int HeightPx = 1080;
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
};

struct Layout
{
    int DisplayMode = 2; // 2 medium, 3 large, 4 full screen
    bool ShowScrollStrip = true;

    int ScrollStripH = 0;
    int CellW = 0, CellH = 0, DigitW = 0;
    int OriginX = 0, OriginY = 0;
    int CardLeft = 0, CardTop = 0, CardStepX = 0, CardStaggerY = 0, CardW = 0, CardH = 0;
    int PayNameX = 0, PayValueX = 0, WinBoxX = 0, StatusRowY = 0;

    Area RankArea;
    std::array<Area, 3> CreditAreas{}; // (1..2)

    // The window: outer size in twips (the screen's in full screen) and the drawing area in
    // pixels, which is also the size of the persistent image.
    bool FullScreen = false;
    int WindowWidthTwips = 0, WindowHeightTwips = 0;
    QSize Board;

    // Places of the card holders (CardPic(0..6)) and of the other elements.
    std::array<QRect, 7> CardPlace{};
    // Left edges of the holders in the double-up row: the face-down card, then six cards
    // overlapping from left to right.
    std::array<int, 7> GambleCardLeft{};
    QRect PicLogo, ShapeJP, imgJP, imgStar, picScroll;
    int ScrollFontSize = 10;
};

namespace Constants {

// Window frame, title bar and menu bar around the drawing area, in pixels.
inline constexpr int FrameWidthPx = 6;
inline constexpr int FrameHeightPx = 46;

// The layout of a display mode (2, 3 or 4; anything else is taken as 2).
Layout computeLayout(int mode, bool showScrollStrip, const ScreenInfo& screen);

// Large and full screen need a screen of at least 12600 x 11500 twips.
bool screenFitsLargeModes(const ScreenInfo& screen);

// Top of row 9, where the highlight bar rests.
int HighlightRestTop(const Layout& L);
// Top of the highlight bar for a pay-table row.
int HighlightRowTop(const Layout& L, int HighlightRow);

// Top of text row r (from 0) and left of column c.
inline int rowTop(const Layout& L, int r)
{
    return L.OriginY + r * L.CellH;
}

} // namespace Constants
