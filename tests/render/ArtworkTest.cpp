// The generated pictures: sizes, cell order, colour levels and the key green around cards.

#include "BoardFixture.h"
#include "render/ArtNames.h"
#include "render/Brightness.h"
#include "render/CardHolder.h"
#include "render/Layout.h"
#include "render/Pictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

QImage load(const char* name)
{
    return QImage(QString::fromLatin1(name));
}

TEST(Artwork, EveryPictureHasItsSize)
{
    const struct
    {
        const char* name;
        int w, h;
    } cases[] = {
        {art::FontMedium[0], 128, 75},
        {art::FontMedium[3], 128, 75},
        {art::FontLarge[1], 192, 115},
        {art::FontLarge[2], 192, 115},
        {art::CardsStandard, 1469, 1090},
        {art::CardsLarge, 2145, 1590},
        {art::CardsSport, 1469, 1090},
        {art::CardsSmall, 741, 545},
        {art::Logo50, 679, 240},
        {art::Logo60, 504, 144},
        {art::Star, 20, 20},
        {art::StarLarge, 32, 32},
        {art::JackpotMedium, 32, 30},
        {art::JackpotLarge, 48, 46},
        {art::About, 449, 208},
        {art::RulesOneStep, 349, 577},
        {art::RulesTwoSteps, 349, 364},
        {":/art/updater_background.png", 354, 184},
        {":/art/updater_bar.png", 325, 31},
        {":/art/login_background.png", 354, 184},
        {":/art/login_login_2.png", 60, 24},
        {":/art/login_batal_1.png", 60, 24},
        {":/art/login_daftar_0.png", 72, 24},
    };
    for (const auto& c : cases) {
        const QImage img = load(c.name);
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(img.size(), QSize(c.w, c.h)) << c.name;
    }
    Pictures p;
    EXPECT_TRUE(p.load());
}

// Each glyph strip holds black, the full colour and the edge colour (119 large, 136 medium) only.
TEST(Artwork, GlyphStripsUseThreeLevelsOfTheirHue)
{
    const QRgb hues[4] = {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    for (int large = 0; large < 2; ++large)
        for (int c = 0; c < 4; ++c) {
            const QImage img =
                load(large ? art::FontLarge[c] : art::FontMedium[c]).convertToFormat(QImage::Format_RGB32);
            const int edge = large ? 119 : 136;
            const QRgb e =
                qRgb(qRed(hues[c]) * edge / 255, qGreen(hues[c]) * edge / 255, qBlue(hues[c]) * edge / 255);
            std::set<QRgb> seen;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    seen.insert(img.pixel(x, y));
            EXPECT_EQ(seen, (std::set<QRgb>{qRgb(0, 0, 0), hues[c], e}))
                << "strip " << c << (large ? " large" : " medium");
        }
}

TEST(Artwork, GlyphCellsDifferAndTheBlankIsBlack)
{
    const Pictures& p = loadedPictures();
    for (const PictureStrip* strip : {&p.PC_Font[3], &p.PC_Font2[3]}) {
        std::set<QByteArray> cells;
        for (int n = 0; n < 40; ++n) {
            const QImage cell = strip->cell(n);
            cells.insert(QByteArray(reinterpret_cast<const char*>(cell.constBits()), cell.sizeInBytes()));
        }
        EXPECT_EQ(cells.size(), 40u);
        const QImage blank = strip->cell(39);
        for (int y = 0; y < blank.height(); ++y)
            for (int x = 0; x < blank.width(); ++x)
                ASSERT_EQ(blank.pixel(x, y), qRgb(0, 0, 0));
    }
}

// Around every card the strip is key green: the corners of each cell and the unused cells.
TEST(Artwork, CardsStandOnKeyGreen)
{
    const Pictures& p = loadedPictures();
    for (const QImage* picture : {&p.imgStandard, &p.imgLarge, &p.imgBotak, &p.imgDisplay}) {
        const PictureStrip strip(*picture, 13, 5);
        for (int n = 0; n < 65; ++n) {
            const QRect r = strip.cellRect(n);
            EXPECT_EQ(strip.picture().pixel(r.topLeft()), brightness::KeyGreen) << n;
            EXPECT_EQ(strip.picture().pixel(r.bottomRight()), brightness::KeyGreen) << n;
            const QRgb middle = strip.picture().pixel(r.center());
            if (n <= 54)
                EXPECT_FALSE(brightness::isKeyLike(middle)) << "card " << n << " has a hole in its middle";
            else
                EXPECT_EQ(middle, brightness::KeyGreen) << n;
        }
    }
}

// The cards differ from each other, so every card reads as itself.
TEST(Artwork, EveryCardCellIsDistinct)
{
    const Pictures& p = loadedPictures();
    for (const QImage* picture : {&p.imgStandard, &p.imgBotak, &p.imgDisplay}) {
        const PictureStrip strip(*picture, 13, 5);
        std::set<QByteArray> cells;
        for (int n = 0; n <= 54; ++n) {
            const QImage cell = strip.cell(n);
            cells.insert(QByteArray(reinterpret_cast<const char*>(cell.constBits()), cell.sizeInBytes()));
        }
        EXPECT_EQ(cells.size(), 55u);
    }
}

// The rightmost column of a card's corner index: in the band of the index (the top of the
// card, above the figure), the last column left of the card's middle with a pixel that stands
// out from the plain card face of its row. The face is read at three quarters of the width.
int indexRight(const QImage& face)
{
    const int reference = face.width() * 3 / 4;
    int right = -1;
    for (int y = face.height() * 3 / 100; y < face.height() * 28 / 100; ++y) {
        const QRgb plain = face.pixel(reference, y);
        for (int x = face.width() / 2; x > right; --x) {
            const QRgb p = face.pixel(x, y);
            if (std::abs(qRed(p) - qRed(plain)) + std::abs(qGreen(p) - qGreen(plain)) +
                    std::abs(qBlue(p) - qBlue(plain)) >
                60) {
                right = x;
                break;
            }
        }
    }
    return right;
}

// Where cards overlap (the round's row and the double-up row), only a strip at the left of
// each card shows. The corner index of every card, in both card styles and every display
// mode, ends inside that strip with a gap before the next card, so "10" never runs into the
// next card's index.
TEST(Artwork, CardIndexFitsTheVisibleStripOfOverlappedCards)
{
    const Pictures& p = loadedPictures();
    for (const int mode : {2, 3, 4}) {
        const Layout L = Constants::computeLayout(mode, true, ScreenInfo{1920, 1080, 15, 15});
        int strip = L.CardW;
        for (size_t i = 0; i + 1 < 7; ++i)
            strip = std::min(strip, L.CardPlace[i + 1].left() - L.CardPlace[i].left());
        for (size_t i = 1; i + 1 < 7; ++i)
            strip = std::min(strip, L.GambleCardLeft[i + 1] - L.GambleCardLeft[i]);
        const int gap = L.CardW / 28;
        const PictureStrip standard(mode == 2 ? p.imgStandard : p.imgLarge, 13, 5);
        for (const PictureStrip* cards : {&standard, &p.PC_Kartu[1]}) {
            CardHolder holder(0);
            holder.resize(L.CardW, L.CardH);
            for (int cell = 0; cell < 52; ++cell) {
                holder.setPicture(cards->cell(cell));
                EXPECT_LT(indexRight(holder.shownImage()), strip - gap)
                    << "mode " << mode << (cards == &standard ? " standard" : " sport") << " card " << cell;
            }
        }
    }
}

// The share of the logo's word mark taken by its dark outline: outline pixels per gold pixel
// in the word's box (right of the card fan, above the red rule).
double WordOutlineShare(const QImage& logo)
{
    const int h = logo.height();
    int gold = 0, outline = 0;
    for (int y = h / 10; y < h * 62 / 100; ++y)
        for (int x = h * 114 / 100; x < logo.width(); ++x) {
            const QRgb p = logo.pixel(x, y);
            if (qRed(p) > 150 && qGreen(p) > 90)
                ++gold;
            else if (qRed(p) >= 70 && qRed(p) <= 140 && qGreen(p) < 45 && qBlue(p) < 55)
                ++outline;
        }
    return gold > 0 ? static_cast<double>(outline) / gold : 1e9;
}

// Both logos draw the word mark alike: its outline keeps the same share of the letters in
// the large logo as in the medium one, so it does not swallow the letters' thin strokes.
TEST(Artwork, LogoOutlineKeepsItsShareInBothSizes)
{
    const Pictures& p = loadedPictures();
    const double medium = WordOutlineShare(p.img60);
    const double large = WordOutlineShare(p.img50);
    EXPECT_GT(medium, 0.05);
    EXPECT_NEAR(large, medium, medium * 0.25) << "medium " << medium << ", large " << large;
}

} // namespace
