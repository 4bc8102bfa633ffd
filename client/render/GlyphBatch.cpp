/*
 * Collects the copies of a redraw and carries them out in one pass. add appends to two lists that
 * flush reads twice: backwards to mark texts covered by a later one, then forwards to copy the
 * rest in drawing order. Clearing the lists keeps their memory for the next batch.
 */
#include "render/GlyphBatch.h"

#include <cstdint>

namespace glyphcopy {

void Batch::begin()
{
    if (active_)
        flush();
    active_ = true;
}

void Batch::add(const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride)
{
    if (count <= 0 || rows <= 0)
        return;
    // The first piece is stored as an index, because pieces_ may move its contents when it grows.
    texts_.push_back({static_cast<int>(pieces_.size()), count, rows, srcStride, dstStride});
    pieces_.insert(pieces_.end(), pieces, pieces + count);
}

// Only the destinations are compared; the sources may differ, since the later text overwrites the
// same bytes.
bool Batch::coversSame(const Text& a, const Text& b) const
{
    if (a.count != b.count || a.rows != b.rows || a.dstStride != b.dstStride)
        return false;
    for (int i = 0; i < a.count; ++i) {
        const Piece& p = pieces_[static_cast<size_t>(a.first + i)];
        const Piece& q = pieces_[static_cast<size_t>(b.first + i)];
        if (p.dst != q.dst || p.bytes != q.bytes)
            return false;
    }
    return true;
}

void Batch::flush()
{
    active_ = false;
    const int n = static_cast<int>(texts_.size());
    // From the last text back: a text is left out when one after it covers the same places.
    size_t size = 16;
    // The table has at least twice as many slots as texts, 32 for 9 texts, so probing always
    // reaches a free one.
    while (size < 2 * texts_.size())
        size *= 2;
    const size_t mask = size - 1;
    slots_.assign(size, -1);
    keep_.assign(texts_.size(), 1);
    for (int i = n - 1; i >= 0; --i) {
        const Text& t = texts_[static_cast<size_t>(i)];
        const auto place = reinterpret_cast<uintptr_t>(pieces_[static_cast<size_t>(t.first)].dst);
        size_t h = ((place >> 2) * 0x9E3779B97F4A7C15ull >> 40) & mask;
        for (; slots_[h] >= 0; h = (h + 1) & mask)
            if (coversSame(t, texts_[static_cast<size_t>(slots_[h])]))
                break;
        if (slots_[h] >= 0)
            keep_[static_cast<size_t>(i)] = 0;
        else
            slots_[h] = i;
    }
    for (int i = 0; i < n; ++i) {
        const Text& t = texts_[static_cast<size_t>(i)];
        if (keep_[static_cast<size_t>(i)])
            copyRows(&pieces_[static_cast<size_t>(t.first)], t.count, t.rows, t.srcStride, t.dstStride);
    }
    texts_.clear();
    pieces_.clear();
}

} // namespace glyphcopy
