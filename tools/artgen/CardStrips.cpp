// Card strips: 13 columns by 5 rows, cell = card code - 1, cell 54 the back, the cells after
// it pure key green.

#include "Art.h"
#include "CardFaces.h"
#include "Paint.h"

#include <QPainter>

namespace art {

QImage cardStrip(CardLook look, int cellW, int cellH)
{
    QImage strip = NewImage(cellW * 13, cellH * 5, QColor::fromRgb(KeyGreen));
    for (int cell = 0; cell <= 54; ++cell) {
        QPainter p(&strip);
        p.setClipRect(QRect((cell % 13) * cellW, (cell / 13) * cellH, cellW, cellH));
        p.translate((cell % 13) * cellW, (cell / 13) * cellH);
        p.scale(cellW / CardUnitsW, cellH / CardUnitsH);
        if (look == CardLook::Standard)
            PaintStandardCard(p, cell);
        else
            PaintSportCard(p, cell);
    }
    // The standard faces leave no near-green fringe: their corners are exact key green.
    // The sport faces keep the soft fringe of their cut corners; the table snaps it.
    if (look == CardLook::Standard)
        SnapKeyGreen(strip);
    return strip;
}

} // namespace art
