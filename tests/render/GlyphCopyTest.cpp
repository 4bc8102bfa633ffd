// The cell copies under the board text: every way of copying gives the bytes of a plain loop,
// and a batch of texts ends as the same texts copied one after the other.

#include "render/GlyphCopy.h"
#include "render/GlyphBatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr qsizetype SrcStride = 768, DstStride = 1000;
constexpr int SrcRows = 40, DstRows = 60;

struct Buffers
{
    Buffers() : src(SrcStride * SrcRows), dst(DstStride * DstRows)
    {
        std::mt19937 rng(5);
        for (uchar& b : src)
            b = static_cast<uchar>(rng());
        for (uchar& b : dst)
            b = static_cast<uchar>(rng());
    }
    std::vector<uchar> src, dst;
};

// A text of pieces: cells of whole pixels, most of them side by side or overlapping, some
// clipped to odd widths, at random places that keep every row inside the buffers.
struct Text
{
    std::vector<glyphcopy::Piece> pieces;
    int rows;
};

Text randomText(std::mt19937& rng, Buffers& b)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Text t;
    t.rows = pick(1, 23);
    const int y = pick(0, DstRows - t.rows);
    int x = pick(0, 40) * 4;
    for (int n = pick(1, 9); n > 0; --n) {
        const int widths[] = {64, 96, 128, 192, 4 * pick(1, 60)};
        const auto bytes = static_cast<uint32_t>(widths[pick(0, 4)]);
        if (x + static_cast<int>(bytes) > DstStride)
            break;
        const int sx = pick(0, static_cast<int>(SrcStride - bytes - 32) / 4) * 4; // room to shift
        const int sy = pick(0, SrcRows - t.rows);
        t.pieces.push_back({b.src.data() + sy * SrcStride + sx, b.dst.data() + y * DstStride + x, bytes});
        x += static_cast<int>(bytes) + 4 * pick(-6, 8); // overlapping, side by side or apart
        x = std::max(x, 0);
    }
    return t;
}

void plainCopy(const Text& t)
{
    for (const glyphcopy::Piece& p : t.pieces)
        for (int r = 0; r < t.rows; ++r)
            for (uint32_t i = 0; i < p.bytes; ++i)
                p.dst[r * DstStride + i] = p.src[r * SrcStride + i];
}

TEST(GlyphCopy, EveryWayCopiesTheBytesOfAPlainLoop)
{
    for (const glyphcopy::Isa isa : {glyphcopy::Isa::Plain, glyphcopy::Isa::Avx2, glyphcopy::Isa::Avx512}) {
        SCOPED_TRACE(static_cast<int>(isa));
        if (!glyphcopy::available(isa)) {
            std::printf("way %d of copying is not on this CPU\n", static_cast<int>(isa));
            continue;
        }
        Buffers got, want;
        std::mt19937 rng(11), same(11);
        for (int n = 0; n < 400; ++n) {
            const Text a = randomText(rng, got), b = randomText(same, want);
            glyphcopy::copyRows(isa, a.pieces.data(), static_cast<int>(a.pieces.size()), a.rows, SrcStride,
                                DstStride);
            plainCopy(b);
        }
        EXPECT_EQ(got.dst, want.dst);
    }
    EXPECT_TRUE(glyphcopy::available(glyphcopy::best()));
}

// Texts drawn again at the same places with other cells, after others that overlap them: the
// batch must end as the texts copied in turn.
TEST(GlyphCopy, ABatchEndsAsTheTextsCopiedInTurn)
{
    Buffers batched, direct;
    std::mt19937 rng(3), same(3);
    glyphcopy::Batch batch;
    for (int round = 0; round < 20; ++round) {
        batch.begin();
        EXPECT_TRUE(batch.active());
        std::vector<Text> a, b;
        for (int n = 0; n < 30; ++n) {
            a.push_back(randomText(rng, batched));
            b.push_back(randomText(same, direct));
        }
        // Every third text again at its places, from other strip cells, after the others.
        for (size_t i = 0; i < 30; i += 3) {
            a.push_back(a[i]);
            b.push_back(b[i]);
            for (Text* t : {&a.back(), &b.back()})
                for (glyphcopy::Piece& p : t->pieces)
                    p.src += 4 * (1 + round % 5);
        }
        for (size_t i = 0; i < a.size(); ++i) {
            batch.add(a[i].pieces.data(), static_cast<int>(a[i].pieces.size()), a[i].rows, SrcStride,
                      DstStride);
            plainCopy(b[i]);
        }
        batch.add(nullptr, 0, 5, SrcStride, DstStride); // a text clipped away
        batch.flush();
        EXPECT_FALSE(batch.active());
        ASSERT_EQ(batched.dst, direct.dst) << "round " << round;
    }
}

} // namespace
