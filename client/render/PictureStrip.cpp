/*
 * Divides a picture into a grid once, in the constructor, and then finds cells by number; cell
 * leaves the range check to cellRect.
 */
#include "render/PictureStrip.h"

PictureStrip::PictureStrip(const QImage& picture, int columns, int rows)
{
    if (picture.isNull() || columns <= 0 || rows <= 0)
        return;
    picture_ =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    columns_ = columns;
    rows_ = rows;
    // Whole-number division: pixels left over at the right or bottom edge belong to no cell.
    cellW_ = picture_.width() / columns;
    cellH_ = picture_.height() / rows;
}

QRect PictureStrip::cellRect(int n) const
{
    if (n < 0 || n >= cellCount())
        return {};
    // With 8 columns, cell 10 lies in column 2 of row 1.
    return {(n % columns_) * cellW_, (n / columns_) * cellH_, cellW_, cellH_};
}

QImage PictureStrip::cell(int n) const
{
    const QRect r = cellRect(n);
    return r.isEmpty() ? QImage() : picture_.copy(r);
}
