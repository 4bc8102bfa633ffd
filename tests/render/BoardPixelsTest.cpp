// The board's pixels against a plain reference of the text primitive: every glyph cell copied
// on its own, row by row, clipped to the surface (or drawn by QPainter where the surface or the
// strips do not allow a copy). Whatever way Draw copies the cells, the pixels must be the same.

#include "BoardFixture.h"

#include <QPainter>

#include <functional>
#include <random>

namespace {

// The text primitive as a plain loop over the glyphs, one clipped cell at a time.
void referenceText(QImage& surface, const Pictures& all, const Layout& L, const TextCall& t)
{
    const bool medium = L.DisplayMode == 2;
    const int scale = surface.devicePixelRatio() >= 1.5 ? 2 : 1;
    const Pictures& pictures = all.forScale(scale);
    const int px = pictures.scale();
    const auto& strips = medium ? pictures.PC_Font2 : pictures.PC_Font;
    const PictureStrip& strip = strips[static_cast<size_t>(std::clamp(t.colour, 0, 3))];
    if (strip.isNull() || surface.isNull())
        return;
    const int step = L.CellW + (t.tight ? (medium ? -1 : -2) : t.wide ? (medium ? 5 : 8) : 0);
    const bool direct = surface.format() == QImage::Format_RGB32 ||
                        surface.format() == QImage::Format_ARGB32 ||
                        surface.format() == QImage::Format_ARGB32_Premultiplied;
    int cell = 0;
    for (size_t k = 1; k <= t.text.size(); ++k) {
        const char ch = t.text[k - 1];
        const int c = glyph::cellOf((ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch);
        if (c >= 0)
            cell = c;
        const QRect r = strip.cellRect(cell);
        const int gx = t.x + static_cast<int>(k) * step;
        if (!direct || px != scale) {
            QPainter p(&surface);
            p.drawImage(QRectF(gx, t.y, r.width() / qreal(px), r.height() / qreal(px)), strip.picture(), r);
            continue;
        }
        for (int dy = 0; dy < r.height(); ++dy)
            for (int dx = 0; dx < r.width(); ++dx) {
                const int bx = gx * px + dx, by = t.y * px + dy;
                if (bx >= 0 && by >= 0 && bx < surface.width() && by < surface.height())
                    reinterpret_cast<QRgb*>(surface.scanLine(by))[bx] =
                        reinterpret_cast<const QRgb*>(strip.picture().constScanLine(r.y() + dy))[r.x() + dx];
            }
    }
}

// Opaque noise, so that pixels left alone and overlapping glyphs both show.
void fillNoise(QImage& image, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
}

// Where and how the board is drawn.
struct Surface
{
    const char* name;
    int mode;
    QImage::Format format;
    int ratio;
    bool sharp; // the twice-size strips loaded
};

constexpr Surface Surfaces[] = {
    {"medium", 2, QImage::Format_RGB32, 1, false},
    {"large", 3, QImage::Format_RGB32, 1, false},
    {"large, no strip", 4, QImage::Format_RGB32, 1, false},
    {"large, premultiplied", 3, QImage::Format_ARGB32_Premultiplied, 1, false},
    {"large, ARGB", 3, QImage::Format_ARGB32, 1, false},
    {"medium, ratio 2", 2, QImage::Format_RGB32, 2, true},
    {"large, ratio 2", 3, QImage::Format_RGB32, 2, true},
    {"large, ratio 2 without twice-size strips", 3, QImage::Format_RGB32, 2, false},
};

class BoardPixels : public BoardFixture
{
  protected:
    // A noisy surface for the case and a Draw on it.
    void prepare(const Surface& c)
    {
        setMode(c.mode, c.mode != 4);
        pictures = c.sharp ? &sharpPictures() : &loadedPictures();
        img = QImage(L.Board * c.ratio, c.format);
        img.setDevicePixelRatio(c.ratio);
        fillNoise(img, 7);
        draw = std::make_unique<Draw>(img, *pictures, L, g, s, w);
    }

    // Runs drawing with the text log on and checks that replaying the log through the
    // reference, from the same starting image, gives the same pixels.
    ::testing::AssertionResult matchesReference(const std::function<void()>& drawing,
                                                bool startsBlack = false)
    {
        QImage expected = img.copy();
        if (startsBlack)
            expected.fill(Qt::black);
        std::vector<TextCall> log;
        draw->textLog = &log;
        drawing();
        draw->textLog = nullptr;
        for (const TextCall& t : log)
            referenceText(expected, *pictures, L, t);
        if (log.empty())
            return ::testing::AssertionFailure() << "nothing was drawn";
        if (img != expected) {
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != expected.pixel(x, y))
                        return ::testing::AssertionFailure()
                               << "pixel (" << x << ", " << y << ") of " << log.size() << " texts differs";
        }
        return ::testing::AssertionSuccess();
    }

    const Pictures* pictures = nullptr;
};

// Texts of every spacing at random places, running off every edge, in every colour, with
// characters outside the glyph set and lower case.
TEST_F(BoardPixels, RandomTextsMatchTheReference)
{
    const std::string alphabet = "ABCXYZ0123456789=() -a.z%";
    for (const Surface& c : Surfaces) {
        SCOPED_TRACE(c.name);
        prepare(c);
        std::mt19937 rng(33);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        EXPECT_TRUE(matchesReference([&] {
            for (int n = 0; n < 300; ++n) {
                std::string text(static_cast<size_t>(pick(0, 12)), ' ');
                for (char& ch : text)
                    ch = alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
                draw->DrawText(text, pick(-80, L.Board.width() + 10), pick(-30, L.Board.height() + 5),
                               pick(-1, 4), pick(0, 1) == 1, pick(0, 1) == 1);
            }
        }));
    }
}

// Whole boards in the states that draw the most different texts.
TEST_F(BoardPixels, BoardsMatchTheReference)
{
    const struct
    {
        const char* name;
        std::function<void(Globals&, GameState&)> set;
    } states[] = {
        {"away from a table, short name",
         [](Globals& gl, GameState& st) {
             st.AtTable = false;
             gl.UserName = "budi";
             gl.Balance = 25000;
             gl.TableCredit = 300;
         }},
        {"away from a table, long name",
         [](Globals& gl, GameState& st) {
             st.AtTable = false;
             gl.UserName = "pemainkelviraxyz";
             gl.Balance = 7;
         }},
        {"idle at a table",
         [](Globals& gl, GameState& st) {
             st.AtTable = true;
             st.CoinValue = "50";
             gl.UserName = "budi";
             gl.CurrentTableNo = 7;
             gl.Balance = 25000;
         }},
        {"round at step 3",
         [](Globals& gl, GameState& st) {
             st.AtTable = true;
             st.CoinValue = "250";
             gl.UserName = "sitinurhaliza";
             gl.CurrentTableNo = 181;
             gl.Balance = 1000000;
             gl.TableCredit = 4500;
             st.RoundActive = true;
             st.Step = 3;
             st.StepBet = {0, 10, 20, 30, 0};
             st.FullHouseRank = 13;
             st.Jackpot = {0, 20000, 5000, 0, 512};
         }},
        {"pure result counted, gamble won",
         [](Globals& gl, GameState& st) {
             gl.UserName = "pemainkelvira";
             gl.Balance = 1234500;
             gl.TableCredit = 98765;
             gl.CurrentTableNo = 42;
             gl.WinPending = true;
             st.AtTable = true;
             st.CoinValue = "500";
             st.RoundActive = true;
             st.Step = 4;
             st.StepBet = {0, 50, 50, 50, 50};
             st.TotalBetX10 = 2000;
             st.FullHouseRank = 10;
             st.Jackpot = {0, 23456, 5432, 2109, 876};
             st.HandCode = 3;
             st.PureHand = true;
             st.ShowHandPanel = true;
             st.WinCounted = true;
             st.WinCounter = 38000;
             st.GambleWon = true;
             st.GambleChoice = "SMALL";
         }},
        {"jackpot paid, last round shown",
         [](Globals& gl, GameState& st) {
             gl.UserName = "ani";
             gl.TableCredit = 100;
             st.AtTable = true;
             st.CoinValue = "100";
             st.PayingJackpot = true;
             st.StepBet = {0, 50, 50, 50, 50};
             st.Step = 4;
             st.HandCode = 2;
             st.ShowLastRound = true;
             st.LastRoundSteps = 4;
             st.LastRoundBet = {0, 50, 50, 50, 50};
         }},
    };
    for (const Surface& c : Surfaces)
        for (const auto& state : states) {
            SCOPED_TRACE(testing::Message() << c.name << ": " << state.name);
            g = Globals{};
            s = GameState{};
            state.set(g, s);
            prepare(c);
            EXPECT_TRUE(matchesReference([&] { draw->DrawBoard(); }, !s.AtTable));
        }
}

// A strip given another picture (the pictures loaded again) is drawn from the new one.
TEST_F(BoardPixels, AStripGivenAnotherPictureIsDrawnFromIt)
{
    Pictures own = loadedPictures();
    prepare(Surfaces[1]);
    pictures = &own;
    draw = std::make_unique<Draw>(img, own, L, g, s, w);
    EXPECT_TRUE(matchesReference([&] { draw->DrawText("KELVIRA 2", 30, 40, glyph::Red, false, false); }));
    QImage inverted = own.PC_Font[glyph::Red].picture().copy();
    inverted.invertPixels();
    own.PC_Font[glyph::Red] = PictureStrip(inverted, 8, 5);
    EXPECT_TRUE(matchesReference([&] { draw->DrawText("KELVIRA 2", 30, 40, glyph::Red, false, false); }));
}

} // namespace
