// A whole board redraw from the glyph strips, the same texts drawn with QPainter and a
// TrueType font (what a typical Qt program does), and two floors: a memcpy of the glyph bytes
// of every text drawn, and a memcpy of the distinct pixels those glyphs cover.

#include "render_fixture.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The texts one board redraw draws, recorded once.
std::vector<TextCall> recordTexts(BusyBoard& b)
{
    std::vector<TextCall> log;
    b.draw->textLog = &log;
    b.draw->DrawBoard();
    // The log is a local of this function, so the pointer to it must be cleared before returning;
    // later redraws then also run without recording.
    b.draw->textLog = nullptr;
    return log;
}

// Counts every character at the cell size of the first font strip, 4 bytes a pixel, whatever the
// spacing of its text. With a 10 x 20 cell, 100 characters would make 100 x 800 = 80,000 bytes.
size_t glyphBytes(const std::vector<TextCall>& texts, const BusyBoard& b)
{
    size_t glyphs = 0;
    for (const TextCall& t : texts)
        glyphs += t.text.size();
    const PictureStrip& strip = b.pictures.PC_Font[0];
    return glyphs * static_cast<size_t>(strip.cellWidth() * strip.cellHeight() * 4);
}

// The bytes of the distinct board pixels the glyphs cover (a text drawn again over the same
// place counts once).
size_t distinctBytes(const std::vector<TextCall>& texts, const BusyBoard& b)
{
    const PictureStrip& strip = b.pictures.PC_Font[0];
    QImage covered(b.image.size(), QImage::Format_Grayscale8);
    covered.fill(0);
    QPainter p(&covered);
    for (const TextCall& t : texts) {
        const int step = b.layout.CellW + (t.tight ? -2 : t.wide ? 8 : 0);
        for (size_t k = 1; k <= t.text.size(); ++k)
            p.fillRect(QRect(t.x + static_cast<int>(k) * step, t.y, strip.cellWidth(), strip.cellHeight()),
                       Qt::white);
    }
    p.end();
    size_t pixels = 0;
    for (int y = 0; y < covered.height(); ++y) {
        const uchar* row = covered.constScanLine(y);
        for (int x = 0; x < covered.width(); ++x)
            pixels += row[x] != 0;
    }
    return pixels * 4;
}

void memcpyFloor(benchmark::State& state, size_t bytes)
{
    std::vector<unsigned char> src(bytes, 7), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_DrawBoard_GlyphStrips(benchmark::State& state)
{
    BusyBoard b;
    // Recorded before the timed loop, so the redraws measured below do not pay for the log.
    const auto texts = recordTexts(b);
    size_t glyphs = 0;
    for (const TextCall& t : texts)
        glyphs += t.text.size();
    for (auto _ : state) {
        b.draw->DrawBoard();
        benchmark::DoNotOptimize(b.image.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_DrawBoard_GlyphStrips);

void BM_DrawBoard_QPainterTrueType(benchmark::State& state)
{
    BusyBoard b;
    const auto texts = recordTexts(b);
    // When the file cannot be loaded the id is -1 and the family list comes back empty; the font
    // then falls back to Sans, and the figures depend on what the system has for it.
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QFont font(families.isEmpty() ? QStringLiteral("Sans") : families.first());
    font.setPixelSize(22);
    font.setBold(true);
    const QColor colours[4] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(255, 255, 0),
                               QColor(255, 255, 255)};
    const int cellW = b.layout.CellW, cellH = 23;
    for (auto _ : state) {
        // The painter is opened and ended within each iteration, so its set-up counts as part of
        // the redraw.
        QPainter p(&b.image);
        p.setFont(font);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        for (const TextCall& t : texts) {
            // Tight spacing wins if both flags are set. With a cell width of 16 the step is 14 for
            // tight, 24 for wide and 16 otherwise.
            const int step = cellW + (t.tight ? -2 : t.wide ? 8 : 0);
            const QString text =
                QString::fromLatin1(t.text.data(), static_cast<qsizetype>(t.text.size())).toUpper();
            // The text starts one step to the right of t.x, on a background cleared to its full
            // width. At x = 100 with a step of 16, five characters fill 80 pixels from 116.
            p.fillRect(QRect(t.x + step, t.y, step * static_cast<int>(text.size()), cellH), Qt::black);
            // The mask keeps the index within the four colours: 5 becomes 1, red.
            p.setPen(colours[t.colour & 3]);
            p.drawText(QRect(t.x + step, t.y, step * static_cast<int>(text.size()), cellH),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        p.end();
        benchmark::DoNotOptimize(b.image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBoard_QPainterTrueType);

// The physical floor: the same number of glyph bytes copied in one block.
void BM_DrawBoard_MemcpyFloor(benchmark::State& state)
{
    BusyBoard b;
    memcpyFloor(state, glyphBytes(recordTexts(b), b));
}
BENCHMARK(BM_DrawBoard_MemcpyFloor);

// The stricter floor: each pixel the board shows copied once.
void BM_DrawBoard_MemcpyDistinct(benchmark::State& state)
{
    BusyBoard b;
    memcpyFloor(state, distinctBytes(recordTexts(b), b));
}
BENCHMARK(BM_DrawBoard_MemcpyDistinct);

} // namespace
