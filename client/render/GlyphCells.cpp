/*
 * Copies strip cells into consecutive memory and caches the result by the picture's cache key, so
 * a strip is laid out once and then found by a short search.
 */
#include "render/GlyphCells.h"

#include <cstring>
#include <type_traits>

// The cache grows while a redraw's copies are pending: moving a layout must keep its bytes where
// they are.
static_assert(std::is_nothrow_move_constructible_v<GlyphCells>);

GlyphCells::GlyphCells(const PictureStrip& strip)
    : key_(strip.picture().cacheKey()), count_(strip.cellCount()),
      rowBytes_(static_cast<qsizetype>(strip.cellWidth()) * 4),
      cellBytes_(static_cast<size_t>(rowBytes_) * static_cast<size_t>(strip.cellHeight()))
{
    bytes_.resize(cellBytes_ * static_cast<size_t>(count_));
    const QImage& picture = strip.picture();
    for (int n = 0; n < count_; ++n) {
        const QRect r = strip.cellRect(n);
        uchar* to = bytes_.data() + static_cast<size_t>(n) * cellBytes_;
        // Offsets count 4 bytes for each pixel, so the picture must be a 32-bit one.
        for (int y = 0; y < r.height(); ++y, to += rowBytes_)
            std::memcpy(to, picture.constScanLine(r.y() + y) + r.x() * 4, static_cast<size_t>(rowBytes_));
    }
}

const GlyphCells& GlyphCellCache::of(const PictureStrip& strip)
{
    const qint64 key = strip.picture().cacheKey();
    for (const GlyphCells& c : cells_)
        if (c.key() == key)
            return c;
    // Growth may move the GlyphCells objects, so the returned reference holds until the next call,
    // while pointers to the cell bytes stay valid until trim.
    return cells_.emplace_back(strip);
}

void GlyphCellCache::trim()
{
    if (cells_.size() > 16)
        cells_.clear();
}
