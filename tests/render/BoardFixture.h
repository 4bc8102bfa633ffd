#pragma once
// A board of one display mode drawn into a QImage, with checks that compare its cells with
// the glyph strips.

#include "model/GameState.h"
#include "model/Globals.h"
#include "render/Draw.h"
#include "render/Layout.h"
#include "render/Pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

inline const Pictures& loadedPictures()
{
    static Pictures pictures = [] {
        Pictures p;
        p.load();
        return p;
    }();
    return pictures;
}

// The pictures with the twice-size strips as well.
inline const Pictures& sharpPictures()
{
    static Pictures pictures = [] {
        Pictures p;
        p.load();
        p.loadSharp();
        return p;
    }();
    return pictures;
}

class BoardFixture : public ::testing::Test
{
  protected:
    void SetUp() override { setMode(2); }

    void setMode(int mode, bool strip = true)
    {
        L = Constants::computeLayout(mode, strip, ScreenInfo{1920, 1080, 15, 15});
        img = QImage(L.Board, QImage::Format_RGB32);
        img.fill(Qt::black);
        draw = std::make_unique<Draw>(img, loadedPictures(), L, g, s, w);
        w.ShapeJP = L.ShapeJP;
        w.CardPic0 = L.CardPlace[0];
    }

    const PictureStrip& font(int colour) const
    {
        const Pictures& p = loadedPictures();
        return L.DisplayMode == 2 ? p.PC_Font2[static_cast<size_t>(colour)]
                                  : p.PC_Font[static_cast<size_t>(colour)];
    }

    int step(bool tight, bool wide) const
    {
        return L.CellW + (tight ? (L.DisplayMode == 2 ? -1 : -2) : wide ? (L.DisplayMode == 2 ? 5 : 8) : 0);
    }

    // True when the board at (x, y) shows cell `cell` of the strip of `colour`, comparing the
    // first `width` columns (the whole cell when width is 0) and only what lies on the board.
    bool cellIs(int x, int y, int colour, int cell, int width = 0) const
    {
        const PictureStrip& strip = font(colour);
        const QRect r = strip.cellRect(cell);
        const int cols = width > 0 ? std::min(width, r.width()) : r.width();
        for (int dy = 0; dy < r.height(); ++dy)
            for (int dx = 0; dx < cols; ++dx) {
                const int bx = x + dx, by = y + dy;
                if (!img.rect().contains(bx, by))
                    continue;
                if (img.pixel(bx, by) != strip.picture().pixel(r.x() + dx, r.y() + dy))
                    return false;
            }
        return true;
    }

    // Checks that text shows at (x, y) as DrawText would place it, glyph by glyph.
    ::testing::AssertionResult textAt(std::string_view text, int x, int y, int colour, bool tight = false,
                                      bool wide = false) const
    {
        const int st = step(tight, wide);
        for (size_t k = 0; k < text.size(); ++k) {
            const int cell = glyph::cellOf(text[k]);
            const int gx = x + static_cast<int>(k + 1) * st;
            if (!cellIs(gx, y, colour, cell, st))
                return ::testing::AssertionFailure() << "character " << k << " ('" << text[k] << "') of \""
                                                     << text << "\" at (" << gx << ", " << y << ") differs";
        }
        return ::testing::AssertionSuccess();
    }

    bool blackAt(const QRect& r) const
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.rect().contains(x, y) && qRgb(0, 0, 0) != (img.pixel(x, y) | 0xFF000000u))
                    return false;
        return true;
    }

    int row(int r) const { return L.OriginY + r * L.CellH; }

    Globals g;
    GameState s;
    TableWindowState w;
    Layout L;
    QImage img;
    std::unique_ptr<Draw> draw;
};
