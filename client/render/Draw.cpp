/*
 * Draws the board's texts as glyph cells copied from picture strips onto one persistent image. The
 * drawing methods turn game state into short strings and pass them to DrawText, which picks strip
 * and spacing and, on a 32-bit surface, leaves the clipping to copyText and the copying to
 * copyPieces. DrawBoard holds a batch open for its whole redraw, so those copies land as it
 * returns, while a method called on its own copies at once. At a table the image is not cleared
 * first, so many texts carry blanks that erase what stood there.
 */
#include "render/Draw.h"

#include "model/GameState.h"
#include "model/Globals.h"
#include "proto/MessageText.h"
#include "render/GlyphCopy.h"
#include "render/Pictures.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace glyph {

namespace {

// Built at compile time. Digits follow the letters with '1' first and '0' last: '1' is cell 26,
// '9' is cell 34 and '0' is cell 35.
constexpr std::array<int8_t, 256> makeCellTable()
{
    std::array<int8_t, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A');
    for (int c = '1'; c <= '9'; ++c)
        t[static_cast<size_t>(c)] = static_cast<int8_t>(26 + c - '1');
    t['0'] = 35;
    t['='] = 36;
    t['('] = 37;
    t[')'] = 38;
    t[' '] = 39;
    return t;
}

constexpr std::array<int8_t, 256> CellTable = makeCellTable();

} // namespace

int cellOf(char c)
{
    // The cast keeps a char above 127, negative where char is signed, inside the 256 entries.
    return CellTable[static_cast<unsigned char>(c)];
}

} // namespace glyph

namespace {

char upperCase(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// The returned view points into buffer, carries no terminating zero and lasts only as long as
// buffer does. For example, 42 at width 5 has n = 2 and pad = 3, giving three blanks and "42";
// width 0 adds no blanks.
std::string_view rightAligned(int64_t value, int width, char (&buffer)[24])
{
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, value);
    const int n = static_cast<int>(res.ptr - digits);
    // An int64_t takes at most 20 characters, so the upper bound stays positive and the text never
    // exceeds 23.
    const int pad = std::clamp(width - n, 0, 23 - n);
    std::memset(buffer, ' ', static_cast<size_t>(pad));
    std::memcpy(buffer + pad, digits, static_cast<size_t>(n));
    return {buffer, static_cast<size_t>(pad + n)};
}

Draw::Draw(QImage& surface, const Pictures& pictures, const Layout& layout, Globals& globals,
           GameState& state, TableWindowState& window)
    : surface_(surface), pictures_(pictures), layout_(layout), g_(globals), s_(state), window_(window)
{}

int Draw::surfaceScale() const
{
    return surface_.devicePixelRatio() >= 1.5 ? 2 : 1;
}

bool Draw::timerTempRunning() const
{
    // An empty std::function throws when called, so an unset timer counts as not running.
    return window_.TimerTempRunning && window_.TimerTempRunning();
}

// The log entry is made before the checks for a missing strip or surface, so it also records texts
// that put down no pixels. The QPainter path flushes the batch, which also ends it; later texts of
// the same redraw are then copied at once.
void Draw::DrawText(std::string_view text, int x, int y, int colour, bool tight, bool wide)
{
    if (textLog)
        textLog->push_back({std::string(text), x, y, colour, tight, wide});
    const bool medium = layout_.DisplayMode == 2;
    // On a surface of pixel ratio 2 the cells come from the twice-size strips, placed at twice
    // the (logical) position; the layout itself stays in logical pixels.
    const int scale = surfaceScale();
    const Pictures& pictures = pictures_.forScale(scale);
    const int px = pictures.scale();
    const auto& strips = medium ? pictures.PC_Font2 : pictures.PC_Font;
    const PictureStrip& strip = strips[static_cast<size_t>(std::clamp(colour, 0, 3))];
    if (strip.isNull() || surface_.isNull())
        return;
    int a = 0;
    if (tight)
        a = medium ? -1 : -2;
    else if (wide)
        a = medium ? 5 : 8;
    // With cells 24 wide in the large mode, tight gives a step of 22, wide gives 32 and neither
    // gives 24.
    const int step = layout_.CellW + a;

    const QImage::Format format = surface_.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    // The direct copy moves whole 4-byte pixels without scaling, so it needs a 32-bit surface and
    // a strip of the same scale as the surface.
    if (direct && px == scale) {
        copyText(text, strip, x * px, step * px, y * px);
        return;
    }
    // QPainter draws at once: what the batch kept goes first.
    if (batch_.active())
        batch_.flush();
    const QImage& picture = strip.picture();
    // A text that starts with a character outside the glyph set begins with cell 0, the letter A.
    int cell = 0;
    int k = 1;
    for (const char ch : text) {
        const int c = glyph::cellOf(upperCase(ch));
        if (c >= 0)
            cell = c;
        const QRect r = strip.cellRect(cell);
        QPainter p(&surface_);
        p.drawImage(QRectF(x + k * step, y, r.width() / qreal(px), r.height() / qreal(px)), picture, r);
        ++k;
    }
}

// Takes surface pixels, already multiplied by the scale. Each glyph becomes one piece, clipped to
// the surface; the pieces go on in groups.
void Draw::copyText(std::string_view text, const PictureStrip& strip, int x, int step, int y)
{
    // The cells of one text share their rows: clip those once, then each cell's columns.
    const int cellW = strip.cellWidth();
    int sy = 0, h = strip.cellHeight();
    if (y < 0) {
        // At y = -4 with cells 24 high, the copy starts at cell row 4 and puts 20 rows at surface
        // row 0.
        sy = -y, h += y, y = 0;
    }
    h = std::min(h, surface_.height() - y);
    if (h <= 0 || text.empty())
        return;
    // Trimming frees cell memory that a running batch still points into, so it is done only while
    // none is active.
    if (!batch_.active())
        cellCache_.trim();
    const GlyphCells& cells = cellCache_.of(strip);
    const int width = surface_.width();
    const qsizetype srcStride = cells.rowBytes();
    const qsizetype dstStride = surface_.bytesPerLine();
    uchar* dst = surface_.bits() + y * dstStride;

    constexpr int Chunk = 64;
    glyphcopy::Piece pieces[Chunk];
    int n = 0;
    int cell = 0;
    int gx = x;
    for (const char ch : text) {
        gx += step;
        const int c = glyph::cellOf(upperCase(ch));
        if (c >= 0)
            cell = c;
        // A skipped glyph has already advanced gx, so the glyphs after it keep their places.
        if (cell >= cells.count())
            continue;
        int sx = 0, dx = gx, w = cellW;
        if (dx < 0) {
            // At dx = -5 with cells 16 wide, sx becomes 5, w becomes 11 and dx becomes 0.
            sx -= dx, w += dx, dx = 0;
        }
        w = std::min(w, width - dx);
        if (w <= 0)
            continue;
        // A text of 70 visible glyphs goes out as 64 and then 6; a batch keeps these as two
        // separate entries.
        if (n == Chunk) {
            copyPieces(pieces, n, h, srcStride, dstStride);
            n = 0;
        }
        // Both pointers are byte addresses, so columns count 4 bytes each; sy skips the rows cut
        // off at the top.
        pieces[n++] = {cells.cell(cell) + sy * srcStride + sx * 4, dst + dx * 4,
                       static_cast<uint32_t>(w) * 4};
    }
    copyPieces(pieces, n, h, srcStride, dstStride);
}

void Draw::copyPieces(const glyphcopy::Piece* pieces, int count, int rows, qsizetype srcStride,
                      qsizetype dstStride)
{
    if (batch_.active())
        batch_.add(pieces, count, rows, srcStride, dstStride);
    else
        glyphcopy::copyRows(pieces, count, rows, srcStride, dstStride);
}

void Draw::drawNumber(int32_t value, int width, int x, int y, int colour, bool tight, bool wide)
{
    char buf[24];
    DrawText(rightAligned(value, width, buf), x, y, colour, tight, wide);
}

// Redraws everything from the current state. The batch closes through a destructor, so the early
// returns of the idle screen flush it too.
void Draw::DrawBoard()
{
    // The redraw's texts are copied together at its end, each covered place once.
    struct Batched
    {
        glyphcopy::Batch& batch;
        explicit Batched(glyphcopy::Batch& b) : batch(b) { batch.begin(); }
        ~Batched() { batch.flush(); }
        Batched(const Batched&) = delete;
        Batched& operator=(const Batched&) = delete;
    };
    // This has to come before the batch begins, since from then on the kept pieces point into the
    // cached cells.
    cellCache_.trim();
    const Batched batched(batch_);
    const bool medium = layout_.DisplayMode == 2;
    if (!s_.AtTable) {
        // The fill acts on the image at once while the texts wait for the flush, so they end up on
        // top of it.
        surface_.fill(Qt::black);
        const int y = layout_.ScrollStripH + (medium ? 5 : 8);
        DrawText(g_.UserName, medium ? -12 : -17, y, glyph::Green, false, false);
        const size_t n = g_.UserName.size();
        // The balance starts beyond the longest name of its class: a name of 12 characters gives b
        // = 15. A name over 20 characters leaves no place for it, and the balance is not drawn.
        const int b = n <= 10 ? 10 : n <= 15 ? 15 : n <= 20 ? 20 : 0;
        if (b == 0)
            return;
        char buf[24];
        DrawText(rightAligned(static_cast<int64_t>(g_.Balance) + g_.TableCredit, 0, buf), layout_.CellW * b,
                 y, glyph::Yellow, false, false);
        return;
    }

    DrawLeftPanel();
    DrawStatusLine();

    if (s_.RoundActive) {
        if (s_.ShowHandPanel || s_.PureHand) {
            DrawUpperPayNames();
            DrawLowerPayNames();
        } else {
            DrawPayNames();
        }
    } else if (window_.PicLogoVisible) {
        DrawPayNames();
    } else {
        DrawUpperPayNames();
        DrawLowerPayNames();
    }
    DrawPayValues(false);

    // The win box: jackpot bonus and max-bet bonus figures.
    const int T = s_.totalBet();
    const int y0 = layout_.OriginY;
    // Each text here is four characters, so one replaces another completely. Where no branch
    // draws, as for a jackpot with a total bet other than 200, the box keeps its former content.
    if (s_.PayingJackpot) {
        if (T == 200 && s_.HandCode >= 1 && s_.HandCode <= 3)
            DrawText("2000", layout_.WinBoxX, y0, glyph::Red, false, false);
        else if (T == 200 && s_.HandCode == 4)
            DrawText("1000", layout_.WinBoxX, y0, glyph::Red, false, false);
    } else if (s_.MaxBetBonusDone) {
        DrawText("   0", layout_.WinBoxX, y0, glyph::Red, false, false);
    } else if (s_.PayingMaxBetBonus) {
        if (T == 200)
            drawNumber(s_.WinCounter, 4, layout_.WinBoxX, y0, glyph::Red, false, false);
    } else if (!s_.JackpotHit && !s_.JackpotPayMode) {
        DrawText("    ", layout_.WinBoxX, y0, glyph::Red, false, false);
    }

    if (g_.TableCredit > 0 || s_.RoundActive)
        DrawStepBets();

    if (s_.GambleWon) {
        const QRect& h = window_.CardPic0;
        // DrawText puts the glyph one step right of x. With cells 24 wide and the card's right
        // edge at 160, x is 138 and the glyph starts at 162, just beside the card.
        const int x = static_cast<int>(std::nearbyint(h.left() + h.width() - layout_.CellW / 1.1));
        const int y = static_cast<int>(std::nearbyint(h.top() + h.height() / 2.0 - layout_.CellH));
        DrawText(s_.GambleChoice, x, y, glyph::Green, false, false);
    }
}

void Draw::DrawLeftPanel()
{
    const bool medium = layout_.DisplayMode == 2;
    DrawText("CREDIT", layout_.OriginX, rowTop(1), glyph::Green, false, false);
    DrawText("BET", layout_.OriginX, rowTop(3), glyph::White, false, false);

    // The room multiplier after "BET"; blanks erase one left from a room drawn before.
    const int multX = layout_.OriginX + 4 * layout_.CellW - (medium ? 3 : 2);
    const double coin = msg::Val(s_.CoinValue);
    // A coin value of 200 gives 200 / 50 = 4 and the text "X4"; 50 or less shows no multiplier.
    if (coin > 50) {
        char buf[24];
        std::string text = "X";
        text += rightAligned(msg::RoundToInt(coin / 50.0), 0, buf);
        DrawText(text, multX, rowTop(3), glyph::Red, false, false);
    } else {
        DrawText("   ", multX, rowTop(3), glyph::Red, false, false);
    }

    DrawFullHouseRank();
    DrawCredit();
    if (g_.TableCredit != 0 || s_.StepBet[1] != 0)
        DrawStepBets();
    else
        DrawCurrentStepBet();

    // After a round, the row of the winning hand is treated apart unless the jackpot was hit: it
    // shows 0, or is left untouched while the jackpot is being paid. With HandCode 2 and a win
    // pending, rows 1, 3 and 4 show their figures and row 2 shows 0.
    const bool afterGame = s_.PayingJackpot || g_.WinPending || timerTempRunning();
    for (int i = 1; i <= 4; ++i) {
        if (!afterGame || i != s_.HandCode || s_.JackpotHit)
            DrawJackpotFigure(s_.Jackpot[static_cast<size_t>(i)], i);
        else if (!s_.PayingJackpot)
            DrawJackpotFigure(0, s_.HandCode);
    }
}

void Draw::DrawFullHouseRank()
{
    static constexpr const char* Ranks[14] = {" ", "A", "2", "3",  "4", "5", "6",
                                              "7", "8", "9", "10", "J", "Q", "K"};
    // The text is six characters for any rank, so a new one erases the old: "10" fills both
    // places, the others get a blank in front, and a rank outside 1 to 13 shows two blanks.
    const int r = s_.FullHouseRank;
    std::string text = "FUL=";
    if (r == 10)
        text += "10";
    else
        text += std::string(" ") + Ranks[(r >= 1 && r <= 13) ? r : 0];
    DrawText(text, layout_.OriginX, rowTop(0), glyph::White, false, false);
}

void Draw::DrawCredit()
{
    drawNumber(g_.TableCredit, 6, layout_.OriginX + layout_.CellW, rowTop(2), glyph::Green, false, true);
}

void Draw::drawStepBet(int step)
{
    // Entries 1 to 4 of StepBet are the steps, shown in text rows 4 to 7; any other step draws
    // nothing.
    if (step < 1 || step > 4)
        return;
    drawNumber(s_.StepBet[static_cast<size_t>(step)], 2, layout_.OriginX + 4 * layout_.DigitW + layout_.CellW,
               rowTop(step + 3), step == 1 ? glyph::Yellow : glyph::White, false, true);
}

void Draw::DrawStepBets()
{
    const bool anyBet =
        std::any_of(s_.StepBet.begin() + 1, s_.StepBet.end(), [](uint8_t b) { return b != 0; });
    // With neither credit nor bets the old figures stay, but the pay values are still redrawn.
    if (g_.TableCredit > 0 || anyBet)
        for (int s = 1; s <= 4; ++s)
            drawStepBet(s);
    DrawPayValues(false);
}

void Draw::DrawCurrentStepBet()
{
    drawStepBet(s_.Step);
    DrawPayValues(false);
}

// Changes the game state as well as the picture: it returns to step 1 and clears the bets before
// the pay values are drawn. Without credit, steps 2 to 4 are blanked instead of showing 0.
void Draw::DrawEmptyBets()
{
    s_.Step = 1;
    std::fill(s_.StepBet.begin(), s_.StepBet.end(), uint8_t{0});
    const int x = layout_.OriginX + 4 * layout_.DigitW + layout_.CellW;
    DrawText(" 0", x, rowTop(4), glyph::Yellow, false, true);
    for (int s = 2; s <= 4; ++s)
        DrawText(g_.TableCredit != 0 ? " 0" : "  ", x, rowTop(s + 3), glyph::White, false, true);
    DrawPayValues(false);
}

void Draw::DrawJackpotFigure(int32_t value, int row)
{
    // The half digit is rounded to a whole pixel, ties to even in the default rounding mode: a
    // DigitW of 13 gives 6 and one of 15 gives 8.
    const int x = layout_.OriginX - static_cast<int>(std::nearbyint(layout_.DigitW / 2.0));
    drawNumber(value, 5, x, layout_.OriginY + (row + 4) * layout_.CellH, glyph::Green, false, true);
}

void Draw::DrawFullHouseBonus(int32_t value, bool blank)
{
    const int x = layout_.OriginX - static_cast<int>(std::nearbyint(layout_.DigitW / 2.0));
    // Five blanks cover the same five places as a number of width 5.
    if (blank)
        DrawText("     ", x, rowTop(9), glyph::Red, false, true);
    else
        drawNumber(value, 5, x, rowTop(9), glyph::Red, false, true);
}

void Draw::DrawStatusLine()
{
    const int y = layout_.StatusRowY;
    char buf[24];
    // The table number keeps three places so a shorter number erases a longer one.
    std::string table(rightAligned(g_.CurrentTableNo, 0, buf));
    if (table.size() < 3)
        table.resize(3, ' ');
    DrawText(table, layout_.OriginX, y, glyph::Red, true, false);
    DrawText(std::string_view(g_.UserName).substr(0, 15), layout_.OriginX + 4 * layout_.CellW, y,
             glyph::Green, false, false);
    // The table text holds its own copy of the digits, so buf can be used again here.
    std::string balance(rightAligned(g_.Balance, 0, buf));
    if (balance.size() < 10)
        balance.resize(10, ' ');
    // The name is cut to 15 characters and its first glyph lies 5 cells from the origin. Ten
    // characters fill cells 5 to 14, fifteen fill 5 to 19, and the balance begins beyond either.
    const int col = g_.UserName.size() > 10 ? 20 : 15;
    DrawText(balance, layout_.OriginX + col * layout_.CellW, y, glyph::Green, true, false);
}

void Draw::DrawStatusAndCredit()
{
    DrawStatusLine();
    DrawCredit();
}
