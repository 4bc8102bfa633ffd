/*
 * Supplies the fonts, blank images and vector shapes the pictures are made of, and finishes and
 * stores the results. Two values are shared by the whole program: the loaded font families and the
 * drawing scale. LoadFonts must run before text is drawn, and SetScale before images are created,
 * because neither changes what already exists. Text, suits and stars are returned as paths, so the
 * caller chooses fill and outline. SnapKeyGreen and Save work on the finished image.
 */
#include "Paint.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

Families g_families;

// Returns the family name stored in the font file, which QFont needs, or an empty string when the
// file can't be loaded or holds no family. Qt needs its application object to exist before fonts
// are added.
QString AddFont(const char* file)
{
    const QString path = QStringLiteral(KELVIRA_FONT_DIR "/") + QLatin1String(file);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return {};
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

bool LoadFonts(Families& out)
{
    out.sans = AddFont("DejaVuSans.ttf");
    out.sansBold = AddFont("DejaVuSans-Bold.ttf");
    out.serifBold = AddFont("DejaVuSerif-Bold.ttf");
    out.monoBold = AddFont("DejaVuSansMono-Bold.ttf");
    // The order matters: the bold sans is settled first because the serif and mono faces fall back
    // to it. If only DejaVuSans.ttf loads, all four names end up as that family.
    if (out.sansBold.isEmpty())
        out.sansBold = out.sans;
    if (out.serifBold.isEmpty())
        out.serifBold = out.sansBold;
    if (out.monoBold.isEmpty())
        out.monoBold = out.sansBold;
    // Stored even when the result is false. Only a missing plain sans counts as failure, since the
    // other faces have a substitute.
    g_families = out;
    return !out.sans.isEmpty();
}

const Families& Fonts()
{
    return g_families;
}

QFont PixelFont(const QString& family, qreal pixels, bool bold)
{
    QFont f(family);
    // Qt takes only whole pixel sizes above zero, so 0.4 rounds to 0 and is raised to 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    // Hinting would fit the outlines to the pixel grid of this size, and they would look uneven
    // once scaled to another.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

namespace {
int drawingScale = 1;
}

void SetScale(int scale)
{
    // Zero or a negative scale would produce empty images, so 1 is the least.
    drawingScale = std::max(1, scale);
}

int Scale()
{
    return drawingScale;
}

// Callers draw in w x h units at every scale, because the painter follows the pixel ratio: w = 100
// at scale 2 gives 200 pixels. Code that counts rows or pixels must use the larger size.
QImage NewImage(int w, int h, QColor fill)
{
    QImage img(w * drawingScale, h * drawingScale, QImage::Format_RGB32);
    img.setDevicePixelRatio(drawingScale);
    img.fill(fill);
    return img;
}

QImage NewTransparentImage(int w, int h)
{
    QImage img(w * drawingScale, h * drawingScale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(drawingScale);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    img.fill(Qt::transparent);
    return img;
}

// Centres the visible ink, not the line height or the advance width, so two texts with different
// letters may stand on different baselines.
QPainterPath CentredText(const QFont& font, const QString& text, qreal cx, qreal cy)
{
    QPainterPath p;
    p.addText(0, 0, font, text);
    const QRectF b = p.boundingRect();
    return p.translated(cx - b.center().x(), cy - b.center().y());
}

QPainterPath FittedText(const QFont& font, const QString& text, const QRectF& box)
{
    QPainterPath p;
    p.addText(0, 0, font, text);
    const QRectF b = p.boundingRect();
    // Text without ink, such as an empty string or a space, is returned unscaled, which avoids a
    // division by zero.
    if (b.isEmpty())
        return p;
    // One factor for both directions keeps the letters' proportions: ink of 200 x 50 in a box of
    // 100 x 40 takes the smaller of 0.5 and 0.8 and becomes 100 x 25, centred.
    const qreal s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(p);
}

// The shape stretches with the box in each direction on its own, so the caller's box sets its
// proportions. Any suit other than 0, 1 or 2 comes out as a club.
QPainterPath SuitPath(int suit, const QRectF& box)
{
    // Drawn in a unit box (0..100) and mapped onto the target box.
    QPainterPath p;
    switch (suit) {
    case 1: { // heart
        p.moveTo(50, 96);
        p.cubicTo(38, 80, 0, 58, 0, 30);
        p.cubicTo(0, 12, 12, 2, 26, 2);
        p.cubicTo(38, 2, 46, 10, 50, 20);
        p.cubicTo(54, 10, 62, 2, 74, 2);
        p.cubicTo(88, 2, 100, 12, 100, 30);
        p.cubicTo(100, 58, 62, 80, 50, 96);
        p.closeSubpath();
        break;
    }
    case 2: { // diamond
        p.moveTo(50, 0);
        p.cubicTo(62, 20, 74, 36, 88, 50);
        p.cubicTo(74, 64, 62, 80, 50, 100);
        p.cubicTo(38, 80, 26, 64, 12, 50);
        p.cubicTo(26, 36, 38, 20, 50, 0);
        p.closeSubpath();
        break;
    }
    case 0: { // spade: an upturned heart with a stem
        p.moveTo(50, 0);
        p.cubicTo(62, 18, 100, 38, 100, 62);
        p.cubicTo(100, 78, 88, 86, 76, 86);
        p.cubicTo(66, 86, 58, 80, 54, 72);
        p.cubicTo(56, 84, 62, 94, 72, 100);
        p.lineTo(28, 100);
        p.cubicTo(38, 94, 44, 84, 46, 72);
        p.cubicTo(42, 80, 34, 86, 24, 86);
        p.cubicTo(12, 86, 0, 78, 0, 62);
        p.cubicTo(0, 38, 38, 18, 50, 0);
        p.closeSubpath();
        break;
    }
    default: { // club: three leaves and a stem
        p.addEllipse(QPointF(50, 25), 23, 23);
        p.addEllipse(QPointF(24, 60), 23, 23);
        p.addEllipse(QPointF(76, 60), 23, 23);
        p.addRect(QRectF(40, 40, 20, 24));
        QPainterPath stem;
        stem.moveTo(46, 58);
        stem.cubicTo(46, 80, 40, 92, 28, 100);
        stem.lineTo(72, 100);
        stem.cubicTo(60, 92, 54, 80, 54, 58);
        stem.closeSubpath();
        p.addPath(stem);
        // Leaves, block and stem overlap. Winding fill counts the overlaps as inside, and
        // simplified() merges the parts into one outline.
        p.setFillRule(Qt::WindingFill);
        p = p.simplified();
        break;
    }
    }
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / 100.0, box.height() / 100.0);
    return t.map(p);
}

QPainterPath StarPath(QPointF c, qreal r, qreal innerRatio)
{
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        const qreal rr = (i % 2 == 0) ? r : r * innerRatio;
        // Starts straight up, since y grows downwards, and goes on in steps of 36 degrees. Even
        // points lie on the outer radius and odd ones on the inner, which makes five tips.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Reads each row as 32-bit pixels, so the image must have such a format, and no painter should
// still be drawing on it.
void SnapKeyGreen(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            // Green must exceed both red and blue by more than 50: (60, 200, 60) is snapped, (100,
            // 140, 100) stays. This holds anywhere in the image, so a clearly green detail in a
            // picture would turn into key green too.
            if (g - r > 50 && g - b > 50)
                row[x] = KeyGreen;
        }
    }
}

bool Save(const QImage& image, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    // The name may contain subfolders, which are created first; mkpath also succeeds when they
    // exist. If that fails, nothing is written and the result is false.
    return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

} // namespace art
