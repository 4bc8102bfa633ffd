// The brightness pass over card pictures: key-green snapping and dimming.

#include "render/Brightness.h"
#include "BoardFixture.h"
#include "render/CardHolder.h"
#include "render/HighlightBar.h"
#include "render/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Three neighbouring colours fix the edge of the key test: 100,151,100 becomes ClearKey, while one
// less green or one more blue leaves the pixel as it was. Key pixels become ClearKey when dimming
// too, instead of a darker green. Otherwise an amount of -70 keeps 30 percent, so 200,16,32 turns
// into 60,5,10.
TEST(Brightness, PixelCases)
{
    const struct
    {
        int amount;
        QRgb in, out;
    } cases[] = {
        {0, qRgb(40, 200, 60), brightness::ClearKey},   {0, qRgb(100, 150, 100), qRgb(100, 150, 100)},
        {0, qRgb(100, 151, 100), brightness::ClearKey}, {0, qRgb(100, 151, 101), qRgb(100, 151, 101)},
        {0, qRgb(255, 255, 255), qRgb(255, 255, 255)},  {0, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {-70, qRgb(255, 255, 255), qRgb(77, 77, 77)},   {-70, qRgb(100, 150, 100), qRgb(30, 45, 30)},
        {-70, qRgb(40, 200, 60), brightness::ClearKey}, {-70, qRgb(0, 255, 0), brightness::ClearKey},
        {-70, qRgb(200, 16, 32), qRgb(60, 5, 10)},      {-70, qRgb(0, 0, 0), qRgb(0, 0, 0)},
    };
    // One pixel alone, and the same pixel in a longer buffer (the wide loops).
    for (const auto& c : cases)
        for (size_t n : {size_t{1}, size_t{19}}) {
            // A count of 19 is no multiple of 4, 8 or 16, so a loop that takes pixels in such
            // blocks also has a remainder to handle. Each output pixel must match, wherever it
            // lies in the buffer.
            std::vector<uint32_t> px(n, c.in);
            brightness::applyToPixels(px.data(), n, c.amount);
            for (uint32_t out : px)
                ASSERT_EQ(out, c.out)
                    << std::hex << c.in << " amount " << std::dec << c.amount << " in " << n;
        }
}

// f = 0.3 in single precision is a little above 0.3: 255 x f = 76.500003 rounds up to 77,
// while 5 x f = 1.5000001 rounds to 2 and values that land on .5 exactly round to even.
TEST(Brightness, RoundingOfTheDimmedValues)
{
    EXPECT_EQ(brightness::dimmed(255, -70), 77);
    EXPECT_EQ(brightness::dimmed(5, -70), 2);
    // An amount of -50 gives a factor of exactly one half, so odd values are true ties and go to
    // the even neighbour.
    EXPECT_EQ(brightness::dimmed(1, -50), 0); // 0.5 -> 0
    EXPECT_EQ(brightness::dimmed(3, -50), 2); // 1.5 -> 2
    EXPECT_EQ(brightness::dimmed(200, -100), 0);
}

// Every channel value is dimmed as the exact rounding says, for amounts with and without ties.
TEST(Brightness, WholeBufferMatchesTheExactRounding)
{
    // Odd values tie at -50, and -130 goes beyond full darkness; there too the buffer pass must
    // agree with dimmed.
    for (int amount : {-70, -50, -1, -99, -100, -130}) {
        std::vector<uint32_t> px;
        // Green is half of v and so at most 127, which keeps these pixels from being key-like.
        // Otherwise some would become ClearKey instead of being dimmed.
        for (uint32_t v = 0; v < 256; ++v)
            px.push_back(qRgb(static_cast<int>(v), static_cast<int>(v / 2), static_cast<int>(v)));
        brightness::applyToPixels(px.data(), px.size(), amount);
        for (uint32_t v = 0; v < 256; ++v) {
            const int vi = static_cast<int>(v);
            ASSERT_EQ(px[v], qRgb(brightness::dimmed(vi, amount), brightness::dimmed(vi / 2, amount),
                                  brightness::dimmed(vi, amount)))
                << "value " << v << " amount " << amount;
        }
    }
}

// Every path the processor has gives, on random pixels and on the pixels at the edge of the
// key test, the pixel that the key test and the exact rounding say; counts that leave a
// short last block included. (A path the processor lacks is reported and not compared.)
TEST(Brightness, EveryPathGivesTheExactPixels)
{
    std::mt19937 rng(70);
    std::vector<uint32_t> in;
    for (int i = 0; i < 3000; ++i)
        in.push_back(static_cast<uint32_t>(rng()));
    for (int g = 0; g < 256; g += 3) // green just above and below red + 50 and blue + 50
        for (int d : {49, 50, 51, 52})
            for (int other = 0; other < 256; other += 51) {
                in.push_back(qRgb(std::max(0, g - d), g, other));
                in.push_back(qRgb(other, g, std::max(0, g - d)));
                in.push_back(qRgba(std::max(0, g - d), g, std::max(0, g - d), static_cast<int>(rng() % 256)));
            }
    const auto expected = [](uint32_t px, int amount) -> uint32_t {
        if (brightness::isKeyLike(px))
            return brightness::ClearKey;
        if (amount >= 0)
            return px | 0xFF000000u;
        return qRgb(brightness::dimmed(qRed(px), amount), brightness::dimmed(qGreen(px), amount),
                    brightness::dimmed(qBlue(px), amount));
    };
    using brightness::Path;
    for (Path path : {Path::Plain, Path::Avx2, Path::Avx512Bw, Path::Avx512Vbmi}) {
        if (!brightness::pathAvailable(path)) {
            std::printf("brightness path %d not on this processor: not compared\n", static_cast<int>(path));
            continue;
        }
        for (int amount : {0, 20, -70, -50, -1, -99, -100, -130})
            for (size_t count :
                 {size_t{0}, size_t{1}, size_t{7}, size_t{15}, size_t{16}, size_t{17}, in.size()}) {
                std::vector<uint32_t> px(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(count));
                brightness::applyToPixelsWith(path, px.data(), count, amount);
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(px[i], expected(in[i], amount))
                        << "path " << static_cast<int>(path) << " amount " << amount << " count " << count
                        << " pixel " << std::hex << in[i];
            }
    }
}

TEST(Brightness, StandardFacesComeBackUnchangedAtNormalBrightness)
{
    const Pictures& p = loadedPictures();
    for (int cell : {0, 12, 25, 51, 52, 53, 54}) {
        QImage img = p.PC_Kartu[0].cell(cell);
        // The two images share their data only until bits() is called for writing, which detaches
        // img and leaves the original pixels here.
        const QImage before = img;
        // Passing width times height as one run needs 32-bit pixels, whose rows have no padding
        // between them.
        brightness::applyToPixels(reinterpret_cast<uint32_t*>(img.bits()),
                                  static_cast<size_t>(img.width() * img.height()), 0);
        // The alpha byte is masked out, so a background pixel rewritten as ClearKey still counts
        // as unchanged if its colour is the same.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFFu, before.pixel(x, y) & 0xFFFFFFu)
                    << cell << " at " << x << "," << y;
    }
}

// The sport faces' fringe is snapped: afterwards every pixel is either key green or not key-like.
TEST(Brightness, SportFringeBecomesKeyGreen)
{
    const Pictures& p = loadedPictures();
    QImage img = p.PC_Kartu[1].cell(14);
    // Counts pixels that are key-like without being exact key green. If there were none, the check
    // after the brightness pass would prove nothing about snapping.
    int fringe = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            fringe += img.pixel(x, y) != brightness::KeyGreen && brightness::isKeyLike(img.pixel(x, y));
    EXPECT_GT(fringe, 0) << "the sport faces are drawn with a soft edge on the green";
    CardHolder holder(0);
    // The holder takes the size of the cell, so the picture is not scaled and its edge pixels
    // reach the brightness pass as drawn.
    holder.resize(img.size());
    holder.setPicture(img);
    brightness::SetBrightness(holder, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = holder.ImageKu().pixel(x, y);
            ASSERT_TRUE(px == brightness::ClearKey || !brightness::isKeyLike(px)) << x << "," << y;
        }
}

TEST(Brightness, DimmedHolderKeepsItsTransparentBackground)
{
    const Pictures& p = loadedPictures();
    CardHolder holder(3);
    // This is the card size of mode 2, so the cell fits without scaling and the sampled points
    // stay on the corner and on the white face.
    holder.resize(113, 218);
    holder.setPicture(p.PC_Kartu[0].cell(0));
    brightness::SetBrightness(holder, -70);
    EXPECT_EQ(holder.ImageKu().pixel(0, 0), brightness::ClearKey) << "key green, shown as transparent";
    EXPECT_EQ(holder.ImageKu().pixel(100, 30), qRgb(77, 77, 77)) << "white face dimmed";
    EXPECT_EQ(qAlpha(holder.shownImage().pixel(100, 30)), 255);
}

// A holder that was never given a picture has a null image, and the brightness pass must accept it
// without creating one.
TEST(Brightness, EmptyHolderIsLeftAlone)
{
    CardHolder holder(0);
    brightness::SetBrightness(holder, -70);
    EXPECT_TRUE(holder.ImageKu().isNull());
}

// Each channel is inverted, then the grey fill lifts a 0 to 63 and leaves 255 as it is. Yellow
// 255,255,0 inverts to 0,0,255 and so ends as 63,63,255. The pixel in the second row shows that
// the bar stops at its rectangle.
TEST(HighlightBar, InvertsUnderTheGreyFill)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(1, 0, qRgb(255, 255, 255));
    img.setPixel(2, 0, qRgb(255, 255, 0));
    img.setPixel(3, 0, qRgb(255, 0, 0));
    img.setPixel(0, 1, qRgb(9, 9, 9));
    effects::applyHighlightBar(img, QRect(0, 0, 4, 1));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(63, 63, 63));
    EXPECT_EQ(img.pixel(2, 0), qRgb(63, 63, 255));
    EXPECT_EQ(img.pixel(3, 0), qRgb(63, 255, 255));
    EXPECT_EQ(img.pixel(0, 1), qRgb(9, 9, 9)) << "outside the bar";
    effects::applyHighlightBar(img, QRect(-10, -10, 100, 100)); // clipped, no crash
}

} // namespace
