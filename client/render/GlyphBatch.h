#pragma once
// The texts of one board redraw, kept and copied together at its end. A redraw draws some
// texts more than once (the pay values after each part that changes the bet); a text that a
// later text of the batch draws over at exactly the same places is not copied at all, so each
// pixel of the board is copied about once. The surface ends the same, pixel for pixel, as when
// every text is copied at once in turn.

#include "render/GlyphCopy.h"

#include <vector>

namespace glyphcopy {

class Batch
{
  public:
    bool active() const { return active_; }
    // Starts keeping texts (a batch already kept is copied first).
    void begin();
    // Keeps one text: rows of its pieces, as copyRows takes them. The pieces point into the
    // surface and the strips, which must keep their pixel buffers until the flush.
    void add(const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride);
    // Copies what is kept, in order, leaving out covered texts, and stops keeping.
    void flush();

  private:
    struct Text
    {
        int first, count, rows;
        qsizetype srcStride, dstStride;
    };
    bool coversSame(const Text& a, const Text& b) const;

    bool active_ = false;
    std::vector<Piece> pieces_;
    std::vector<Text> texts_;
    std::vector<int> slots_; // a hash of the texts by their place, reused between batches
    std::vector<char> keep_;
};

} // namespace glyphcopy
