#pragma once
// Whether a card image shows a given cell of the small card strip: the card's face is compared,
// the keyed edge around it left out.

#include "info/CardRow.h"

#include <QLabel>
#include <QPixmap>

inline bool showsCell(const QLabel* image, int cell)
{
    const QImage shown = image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage wanted = CardRow::smallCards().cell(cell).convertToFormat(QImage::Format_RGB32);
    if (shown.size() != wanted.size() || shown.isNull())
        return false;
    const QRect face = shown.rect().adjusted(8, 8, -8, -8);
    return shown.copy(face) == wanted.copy(face);
}
