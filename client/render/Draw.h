#pragma once
// The board renderer (module Draw): every text on the table comes from the glyph strips,
// one whole cell per character, into the window's persistent image.

#include "render/GlyphBatch.h"
#include "render/GlyphCells.h"
#include "render/Layout.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Globals;
class GameState;
class Pictures;

// Colours of the glyph strips.
namespace glyph {
constexpr int Green = 0;
constexpr int Red = 1;
constexpr int Yellow = 2;
constexpr int White = 3;

// The strip cell of a character (upper case expected), or -1 outside the glyph set.
int cellOf(char c);
} // namespace glyph

// The window state the board reads and the highlight bar it moves; kept by the table window.
struct TableWindowState
{
    bool PicLogoVisible = false; // attract mode shows the logo
    QRect ShapeJP;               // the highlight bar
    bool ShapeJPVisible = false;
    QRect CardPic0;                         // card holder 0 (the gamble choice is drawn beside it)
    std::function<bool()> TimerTempRunning; // the after-round timer Timer_Temp
};

// One DrawText call, for tests and benchmarks that want to see what was drawn.
struct TextCall
{
    std::string text;
    int x, y, colour;
    bool tight, wide;
};

class Draw
{
  public:
    // surface is the persistent image (32-bit RGB, the size of the board).
    Draw(QImage& surface, const Pictures& pictures, const Layout& layout, Globals& globals, GameState& state,
         TableWindowState& window);

    // Text primitive: upper case, one glyph cell per character; the first glyph lies one
    // step right of x. A character outside the glyph set repeats the cell before it.
    void DrawText(std::string_view text, int x, int y, int colour, bool tight, bool wide);

    void DrawBoard();
    void DrawLeftPanel();
    void DrawStatusLine();
    void DrawStatusAndCredit();
    void DrawCredit();
    void DrawStepBets();
    void DrawCurrentStepBet();
    void DrawEmptyBets();
    void DrawJackpotFigure(int32_t value, int row);
    void DrawFullHouseRank();
    void DrawFullHouseBonus(int32_t value, bool blank);

    // Pay table.
    void DrawPayNames();
    void DrawLowerPayNames();
    void DrawUpperPayNames();
    void DrawPureMarkers();
    void DrawPayValues(bool force = false);
    void DrawWinAmount(int row, int32_t amount);
    void DrawPayRow(int row, bool blank);
    // The row where the jackpot highlight stopped: its name and amount, placed and spaced as
    // the pay table's own rows.
    void drawHighlightRow(int row, std::string_view name, int nameColour, int32_t amount, int amountColour);

    // True when the upper pay-table names were last drawn in their plain form.
    bool PlainNamesShown = false;

    // Records every DrawText call while set (nullptr: off).
    std::vector<TextCall>* textLog = nullptr;

  private:
    int rowTop(int r) const { return layout_.OriginY + r * layout_.CellH; }
    int payRowTop(int row) const { return layout_.OriginY + (row - 1) * layout_.CellH; }
    bool timerTempRunning() const;
    int surfaceScale() const; // 2 on a surface of pixel ratio 2, else 1
    int betTotal() const;     // T of the pay table
    void moveHighlightBar();
    void drawNumber(int32_t value, int width, int x, int y, int colour, bool tight, bool wide);
    void drawStepBet(int step);
    // The direct path of DrawText: the cells copied from the strip to surface pixels x + k * step.
    void copyText(std::string_view text, const PictureStrip& strip, int x, int step, int y);
    // Copies the pieces now, or keeps them for the end of the redraw.
    void copyPieces(const glyphcopy::Piece* pieces, int count, int rows, qsizetype srcStride,
                    qsizetype dstStride);

    QImage& surface_;
    const Pictures& pictures_;
    const Layout& layout_;
    Globals& g_;
    GameState& s_;
    TableWindowState& window_;
    GlyphCellCache cellCache_;
    glyphcopy::Batch batch_;
};

// Decimal digits of value right-aligned by blanks to width (wider values keep all digits).
std::string_view rightAligned(int64_t value, int width, char (&buffer)[24]);
