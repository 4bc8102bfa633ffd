/*
 * Draws a hand as seven labels on a black frame, each filled with a cell cut from one shared card
 * strip. The constructor fixes the label positions from the strip's cell size, the gap and the odd
 * drop; rowSize repeats the same arithmetic, so both must change together. showCards only swaps
 * the pixmaps and may be called again for each new hand.
 */
#include "info/CardRow.h"

#include "render/ArtNames.h"

#include <QLabel>
#include <QPixmap>

namespace {

constexpr int Margin = 6;

} // namespace

const PictureStrip& CardRow::smallCards()
{
    // A function-local static loads the picture at the first call, and later rows reuse it.
    static const PictureStrip strip(QImage(QString::fromLatin1(art::CardsSmall)), 13, 5);
    return strip;
}

CardRow::CardRow(QWidget* parent, int gap, int oddDrop) : QFrame(parent), gap_(gap), oddDrop_(oddDrop)
{
    setObjectName(QStringLiteral("Frame1"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    const PictureStrip& strip = smallCards();
    // Without the picture the row still gets a layout from a fixed cell of 57 by 109.
    const int w = strip.isNull() ? 57 : strip.cellWidth();
    const int h = strip.isNull() ? 109 : strip.cellHeight();
    for (size_t i = 0; i < Image1.size(); ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1_%1").arg(i));
        const int left = Margin + static_cast<int>(i) * (w + gap_);
        const int top = Margin + (i % 2 == 1 ? oddDrop_ : 0);
        image->setGeometry(left, top, w, h);
        Image1[i] = image;
    }
}

QSize CardRow::rowSize() const
{
    const PictureStrip& strip = smallCards();
    const int w = strip.isNull() ? 57 : strip.cellWidth();
    const int h = strip.isNull() ? 109 : strip.cellHeight();
    // With the fallback cell, a gap of 2 and a drop of 10 this is 12 + 399 + 12 = 423 wide and 12
    // + 109 + 10 = 131 high.
    return {2 * Margin + 7 * w + 6 * gap_, 2 * Margin + h + oddDrop_};
}

namespace {

// The strip's key green (0, 255, 0) around each card shows the frame behind it.
QPixmap keyed(const QImage& cell)
{
    if (cell.isNull())
        return {};
    // Four bytes per pixel with alpha let the loop treat a scan line as QRgb values and write 0 as
    // fully transparent.
    QImage out = cell.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0x00FF00)
                line[x] = 0;
    }
    return QPixmap::fromImage(out);
}

} // namespace

void CardRow::showCards(const std::array<int, 7>& codes)
{
    const PictureStrip& strip = smallCards();
    for (size_t i = 0; i < Image1.size(); ++i) {
        const int code = codes[i];
        // Code 1 takes cell 0 and code 54 cell 53. Other codes set an empty pixmap, which also
        // clears a card left from the previous hand.
        Image1[i]->setPixmap(keyed(code >= 1 && code <= 54 ? strip.cell(code - 1) : QImage()));
    }
}
