// The board on a high-density screen: twice-size pictures, drawn at twice the position on a
// surface of pixel ratio 2, while the layout stays in logical pixels.

#include "BoardFixture.h"
#include "render/CardHolder.h"
#include "render/HighlightBar.h"

#include <QWidget>

namespace {

// The pixels of an image, whatever its pixel ratio.
QImage pixelsOf(QImage image)
{
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(SharpBoard, EveryPictureHasATwiceSizeTwinOfTheSameCells)
{
    const Pictures& p = sharpPictures();
    ASSERT_TRUE(p.Sharp) << "art@2x.rcc is built beside the program";
    const Pictures& s = *p.Sharp;
    EXPECT_EQ(s.scale(), 2);
    const struct
    {
        const char* what;
        const PictureStrip &one, &two;
    } strips[] = {
        {"medium glyphs", p.PC_Font2[3], s.PC_Font2[3]},    {"large glyphs", p.PC_Font[0], s.PC_Font[0]},
        {"standard cards", p.cardStrip(0), s.cardStrip(0)}, {"sport cards", p.cardStrip(1), s.cardStrip(1)},
        {"small cards", p.PC_Kartu[2], s.PC_Kartu[2]},
    };
    for (const auto& c : strips) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.two.columns(), c.one.columns());
        EXPECT_EQ(c.two.rows(), c.one.rows());
        EXPECT_EQ(c.two.cellWidth(), 2 * c.one.cellWidth());
        EXPECT_EQ(c.two.cellHeight(), 2 * c.one.cellHeight());
    }
    for (const auto& [one, two] : {std::pair{&p.img50, &s.img50},
                                   {&p.img60, &s.img60},
                                   {&p.imgStar, &s.imgStar},
                                   {&p.imgJPLarge, &s.imgJPLarge}}) {
        EXPECT_EQ(two->size(), one->size() * 2);
        EXPECT_EQ(two->deviceIndependentSize(), QSizeF(one->size()));
    }
    // A card keeps its key green border at twice the size, so holders stay transparent there.
    const QImage ace = s.cardStrip(0).cell(0);
    EXPECT_EQ(ace.pixel(0, 0), 0xFF00FF00u);
    EXPECT_NE(ace.pixel(ace.width() / 2, ace.height() / 2), 0xFF00FF00u);
}

class SharpBoardText : public BoardFixture
{
  protected:
    // The board at pixel ratio 2 in the current mode.
    void sharpen()
    {
        img = QImage(L.Board * 2, QImage::Format_RGB32);
        img.setDevicePixelRatio(2);
        img.fill(Qt::black);
        draw = std::make_unique<Draw>(img, sharpPictures(), L, g, s, w);
    }
};

// Each glyph is the twice-size strip's cell, pixel for pixel, at twice its logical place.
TEST_F(SharpBoardText, GlyphsAreTheTwiceSizeCellsAtTwiceTheirPlace)
{
    ASSERT_TRUE(sharpPictures().Sharp);
    for (const int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        setMode(mode);
        sharpen();
        const int x = 40, y = 30;
        draw->DrawText("F1", x, y, glyph::Yellow, false, true);
        const auto& strips = mode == 2 ? sharpPictures().Sharp->PC_Font2 : sharpPictures().Sharp->PC_Font;
        const PictureStrip& strip = strips[glyph::Yellow];
        const int st = step(false, true);
        for (const auto& [k, c] : {std::pair{1, 'F'}, {2, '1'}}) {
            const QRect at((x + k * st) * 2, y * 2, strip.cellWidth(), strip.cellHeight());
            EXPECT_EQ(pixelsOf(img.copy(at)), pixelsOf(strip.cell(glyph::cellOf(c)))) << c;
        }
        // Nothing left of the first glyph: the logical x itself stays black.
        EXPECT_EQ(pixelsOf(img.copy(QRect(x * 2, y * 2, 2 * L.CellW, 2 * L.CellH))).pixel(3, 3), 0xFF000000u);
    }
}

TEST(SharpBoard, HighlightBarCoversItsLogicalRectangleOnARatioTwoImage)
{
    QImage image(100, 60, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::black);
    effects::applyHighlightBar(image, QRect(10, 5, 20, 8)); // pixels 20..59 x 10..25
    const struct
    {
        int x, y;
        bool lit;
    } points[] = {{20, 10, true},  {59, 25, true},  {19, 10, false},
                  {60, 25, false}, {40, 26, false}, {40, 9, false}};
    for (const auto& p : points)
        EXPECT_EQ(image.pixel(p.x, p.y) == 0xFFFFFFFFu, p.lit) << p.x << "," << p.y;
}

TEST(SharpBoard, ACardHolderKeepsEveryPixelOfATwiceSizeCard)
{
    ASSERT_TRUE(sharpPictures().Sharp);
    QWidget parent;
    CardHolder holder(0, &parent);
    holder.resize(113, 218);
    const QImage card = sharpPictures().Sharp->cardStrip(0).cell(12);
    ASSERT_EQ(card.size(), QSize(226, 436));
    holder.setPicture(card);
    EXPECT_EQ(holder.shownImage().size(), QSize(226, 436));
    EXPECT_EQ(holder.shownImage().devicePixelRatio(), 2.0);
    EXPECT_EQ(holder.shownImage().pixel(113, 218), card.pixel(113, 218));
    // A 1x picture is still scaled to the holder as before.
    holder.setPicture(sharpPictures().cardStrip(0).cell(12).scaled(50, 50));
    EXPECT_EQ(holder.shownImage().size(), QSize(113, 218));
}

} // namespace

namespace {

// Windows outside the board (the login window) take the twice-size twin on such a screen,
// at the same logical size.
TEST(SharpArt, APictureForAHighDensityScreenIsItsTwinAtTheSameLogicalSize)
{
    const QString name = QStringLiteral(":/art/login_background.png");
    const QPixmap plain(name);
    ASSERT_FALSE(plain.isNull());
    const struct
    {
        qreal ratio, expectedRatio;
    } cases[] = {{1.0, 1.0}, {1.25, 2.0}, {2.0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QPixmap shown = artPixmap(name, c.ratio);
        EXPECT_EQ(shown.devicePixelRatio(), c.expectedRatio);
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(plain.size()));
    }
    EXPECT_TRUE(artPixmap(QStringLiteral(":/art/no-such-picture.png"), 2.0).isNull());
}

} // namespace
