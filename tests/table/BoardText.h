#pragma once
// Reading text off a table window's board: compares its cells with the glyph strips.

#include "render/Draw.h"
#include "render/Layout.h"
#include "render/Pictures.h"

#include <QImage>

#include <string_view>

// True when the board shows text drawn from x (the first glyph one step right of it) at y, in
// the glyph colour, with `step` pixels from glyph to glyph (CellW, or DigitW when wide).
inline bool boardShows(const QImage& board, const Pictures& pictures, const Layout& L, std::string_view text,
                       int x, int y, int colour, int step)
{
    const auto& strips = L.DisplayMode == 2 ? pictures.PC_Font2 : pictures.PC_Font;
    const PictureStrip& strip = strips[static_cast<size_t>(colour)];
    for (size_t k = 0; k < text.size(); ++k) {
        const QRect cell = strip.cellRect(glyph::cellOf(text[k]));
        const int gx = x + static_cast<int>(k + 1) * step;
        if (board.copy(gx, y, cell.width(), cell.height()) != strip.picture().copy(cell))
            return false;
    }
    return true;
}
