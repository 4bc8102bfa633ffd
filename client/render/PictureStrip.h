#pragma once
// A picture cut into equal cells, numbered row by row from 0 (a picture-clip control).

#include <QImage>
#include <QRect>

class PictureStrip
{
  public:
    PictureStrip() = default;
    // The picture is kept as 32-bit RGB; a null picture gives an empty strip.
    PictureStrip(const QImage& picture, int columns, int rows);

    bool isNull() const { return picture_.isNull(); }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cellCount() const { return columns_ * rows_; }
    int cellWidth() const { return cellW_; }
    int cellHeight() const { return cellH_; }
    const QImage& picture() const { return picture_; }

    // Where cell n lies in the picture; empty for a cell outside the strip.
    QRect cellRect(int n) const;
    // A copy of cell n; a null image for a cell outside the strip.
    QImage cell(int n) const;

  private:
    QImage picture_;
    int columns_ = 0;
    int rows_ = 0;
    int cellW_ = 0;
    int cellH_ = 0;
};
