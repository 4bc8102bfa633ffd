// The glyph strips: an upright bold sans face on black, full colour with one level of
// half-intensity edge pixels (119 in the large strips, 136 in the medium ones).

#include "Art.h"
#include "Paint.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace art {

namespace {

constexpr char CellChars[40] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
                                'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '1', '2',
                                '3', '4', '5', '6', '7', '8', '9', '0', '=', '(', ')', ' '};

struct StripGeometry
{
    int cellW, cellH;
    qreal capTop, capHeight, maxInkW;
    int edgeLevel;
};

constexpr StripGeometry Large{24, 23, 3.0, 17.0, 19.0, 119};
constexpr StripGeometry Medium{16, 15, 2.0, 11.0, 13.0, 136};

constexpr std::array<QRgb, 4> Hues = {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(255, 255, 0),
                                      qRgb(255, 255, 255)};

QRgb Scaled(QRgb hue, int level)
{
    return qRgb(qRed(hue) * level / 255, qGreen(hue) * level / 255, qBlue(hue) * level / 255);
}

// Renders one character's coverage into a cell-sized grey image.
QImage Coverage(char c, const StripGeometry& g)
{
    QImage cov(g.cellW, g.cellH, QImage::Format_ARGB32_Premultiplied);
    cov.fill(Qt::black);
    if (c == ' ')
        return cov;

    const QFont font = PixelFont(Fonts().sansBold, 100, true);
    QPainterPath ref;
    ref.addText(0, 0, font, QStringLiteral("H"));
    const qreal capH = -ref.boundingRect().top(); // cap height above the baseline
    const qreal sy = g.capHeight / capH;

    QPainterPath p;
    p.addText(0, 0, font, QString(QChar(c)));
    const QRectF ink = p.boundingRect();
    // A broad face: the board's cells are wide, so the letters are drawn wider than tall.
    qreal sx = sy * 1.3;
    if (ink.width() * sx > g.maxInkW)
        sx = g.maxInkW / ink.width();
    // Characters narrower than a digit keep their own width, centred in the cell.
    const qreal cx = g.cellW / 2.0 - 0.5;
    QTransform t;
    t.translate(cx, g.capTop + g.capHeight);
    t.scale(sx, sy);
    t.translate(-ink.center().x(), 0);

    QPainter painter(&cov);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(t.map(p));
    return cov;
}

// The geometry in pixels at the drawing scale.
StripGeometry atScale(const StripGeometry& g, int scale)
{
    return {g.cellW * scale,     g.cellH * scale,   g.capTop * scale,
            g.capHeight * scale, g.maxInkW * scale, g.edgeLevel};
}

} // namespace

QImage GlyphStrip(bool large, int colour)
{
    // Drawn in pixels: the strip's cells are cut by pixel, so the image carries the scale
    // only as its pixel ratio.
    const StripGeometry g = atScale(large ? Large : Medium, Scale());
    const QRgb hue = Hues[static_cast<size_t>(std::clamp(colour, 0, 3))];
    const QRgb full = hue;
    const QRgb edge = Scaled(hue, g.edgeLevel);
    QImage strip(g.cellW * 8, g.cellH * 5, QImage::Format_RGB32);
    strip.fill(Qt::black);
    strip.setDevicePixelRatio(Scale());
    for (int cell = 0; cell < 40; ++cell) {
        const QImage cov = Coverage(CellChars[cell], g);
        const int ox = (cell % 8) * g.cellW, oy = (cell / 8) * g.cellH;
        for (int y = 0; y < g.cellH; ++y) {
            auto* out = reinterpret_cast<QRgb*>(strip.scanLine(oy + y)) + ox;
            const auto* in = reinterpret_cast<const QRgb*>(cov.constScanLine(y));
            for (int x = 0; x < g.cellW; ++x) {
                const int v = qRed(in[x]);
                out[x] = v >= 150 ? full : v >= 48 ? edge : qRgb(0, 0, 0);
            }
        }
    }
    return strip;
}

} // namespace art
