#pragma once
// A glyph strip's cells one after another, each cell's rows following each other: the board
// copies a cell's rows from consecutive memory, not from rows a whole strip apart.

#include "render/PictureStrip.h"

#include <vector>

class GlyphCells
{
  public:
    explicit GlyphCells(const PictureStrip& strip);

    // The picture the cells were taken from (its cache key; another picture has another).
    qint64 key() const { return key_; }
    int count() const { return count_; }
    // The first row of cell n (0 <= n < count()); its rows are rowBytes() apart.
    const uchar* cell(int n) const { return bytes_.data() + static_cast<size_t>(n) * cellBytes_; }
    qsizetype rowBytes() const { return rowBytes_; }

  private:
    qint64 key_;
    int count_;
    qsizetype rowBytes_;
    size_t cellBytes_;
    std::vector<uchar> bytes_;
};

// The cells of the strips drawn, laid out at their first use; a strip whose picture changed
// is laid out again. The cells stay where they are until trim().
class GlyphCellCache
{
  public:
    const GlyphCells& of(const PictureStrip& strip);
    // Drops every layout once there are more than any board draws from (pictures replaced
    // many times); only while no copy of their cells is pending.
    void trim();

  private:
    std::vector<GlyphCells> cells_;
};
