#pragma once
// Shared drawing helpers of the artwork generator: fonts, colours, shapes, saving.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

namespace art {

// Pure key green: the transparent colour of card holders.
inline constexpr QRgb KeyGreen = 0xFF00FF00;

// Font families registered from the DejaVu files; empty when a file is missing.
struct Families
{
    QString sans;
    QString sansBold;
    QString serifBold;
    QString monoBold;
};

// Registers the DejaVu fonts from the system folder. Returns false when the sans face is missing.
bool LoadFonts(Families& out);
const Families& Fonts();

// A font of the given family at a size in pixels.
QFont PixelFont(const QString& family, qreal pixels, bool bold = false);

// The drawing scale: 1, or 2 for the pictures of high-density screens. Images are made with
// that many pixels per unit and drawn in units, so every picture keeps its size in units.
void SetScale(int scale);
int Scale();

// A new image of that size in units filled with a colour, in a 32-bit format, at the scale.
QImage NewImage(int w, int h, QColor fill);
// The same with a transparent fill and an alpha channel.
QImage NewTransparentImage(int w, int h);

// A text outline whose ink box is centred on (cx, cy).
QPainterPath CentredText(const QFont& font, const QString& text, qreal cx, qreal cy);

// A text outline whose ink box fits into the rectangle (keeping proportions), centred.
QPainterPath FittedText(const QFont& font, const QString& text, const QRectF& box);

// The outline of a suit sign (0 spades, 1 hearts, 2 diamonds, 3 clubs) fitted into box.
QPainterPath SuitPath(int suit, const QRectF& box);

// A five-pointed star of outer radius r centred on c.
QPainterPath StarPath(QPointF c, qreal r, qreal innerRatio = 0.42);

// Pixels whose green stands out from red and blue by more than 50 become pure key green.
void SnapKeyGreen(QImage& image);

// Saves as PNG; false on failure.
bool Save(const QImage& image, const QString& dir, const QString& name);

} // namespace art
