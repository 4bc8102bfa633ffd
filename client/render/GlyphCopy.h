#pragma once
// Copies the rows of glyph cells to the board, each row with the widest moves the CPU has.

#include <QtGlobal>

#include <cstdint>

namespace glyphcopy {

// One run of pixels (a cell, or what of it lies on the surface): its first row in the cells and
// on the surface, and the bytes each of its rows copies.
struct Piece
{
    const uchar* src;
    uchar* dst;
    uint32_t bytes;
};

// The ways of copying; every one gives the same bytes.
enum class Isa
{
    Plain,
    Avx2,
    Avx512,
};

// True when this CPU (and its system) runs that way of copying.
bool available(Isa isa);
// The widest available way.
Isa best();

// Copies `rows` rows of every piece (strip rows srcStride apart, surface rows dstStride apart),
// the pieces in order, so that a later piece wins where two overlap. The default picks the
// best way once.
void copyRows(const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride);
void copyRows(Isa isa, const Piece* pieces, int count, int rows, qsizetype srcStride, qsizetype dstStride);

} // namespace glyphcopy
