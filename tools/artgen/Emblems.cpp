// Logos, stars, jackpot badges, the program icon and the about picture.

#include "Art.h"
#include "CardFaces.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace art {

namespace {

const QColor GoldLight(255, 232, 140);
const QColor GoldDark(196, 128, 20);

// Three cards fanned around the bottom centre of box (ace of spades, king of hearts, red joker).
void PaintFan(QPainter& p, const QRectF& box)
{
    const qreal cardH = box.height() * 0.86;
    const qreal s = cardH / CardUnitsH;
    const QPointF pivot(box.center().x(), box.bottom() + cardH * 0.05);
    const int cells[3] = {0, 25, 53};
    const qreal angles[3] = {-18, 0, 18};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(pivot);
        p.rotate(angles[i]);
        p.translate(-CardUnitsW * s / 2, -cardH * 1.02);
        p.scale(s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRoundedRect(QRectF(6, 6, CardUnitsW - 3, CardUnitsH - 3), 12, 12);
        PaintStandardCard(p, cells[i]);
        p.restore();
    }
}

QLinearGradient GoldGradient(const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, GoldLight);
    g.setColorAt(0.55, QColor(236, 178, 48));
    g.setColorAt(1, GoldDark);
    return g;
}

// The word mark "KELVIRA" with an outline, fitted into r. The outline's width follows the
// letters' own height (the box may be wider than the word needs) and it lies outside the
// letters only: the stroke goes first and the gold covers its inner half, so the thin
// strokes of the serif face stay whole at every size.
void PaintWordMark(QPainter& p, const QRectF& r, const QColor& outline)
{
    const QPainterPath word =
        FittedText(PixelFont(Fonts().serifBold, 100, true), QStringLiteral("KELVIRA"), r);
    const QRectF letters = word.boundingRect();
    const qreal outside = std::max(1.0, letters.height() / 18);
    p.setPen(QPen(outline, 2 * outside, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    p.fillPath(word, GoldGradient(letters));
}

} // namespace

QImage Logo(int w, int h)
{
    QImage img = NewImage(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QRadialGradient glow(QPointF(w * 0.58, h * 0.45), w * 0.5);
    glow.setColorAt(0, QColor(60, 20, 30));
    glow.setColorAt(1, Qt::black);
    p.fillRect(img.rect(), glow);

    const qreal fanW = h * 1.0;
    PaintFan(p, QRectF(h * 0.06, h * 0.08, fanW, h * 0.84));
    const qreal left = h * 0.06 + fanW + h * 0.08;
    const QRectF wordBox(left, h * 0.14, w - left - h * 0.1, h * 0.46);
    PaintWordMark(p, wordBox, QColor(90, 10, 20));
    const QPainterPath sub =
        FittedText(PixelFont(Fonts().sansBold, 100, true), QStringLiteral("MINI POKER ONLINE"),
                   QRectF(left, h * 0.68, w - left - h * 0.1, h * 0.14));
    p.fillPath(sub, QColor(235, 235, 240));
    p.setPen(QPen(QColor(200, 30, 40), std::max(1.0, h / 60.0)));
    p.drawLine(QPointF(left, h * 0.64), QPointF(w - h * 0.1, h * 0.64));
    return img;
}

QImage Star(int size)
{
    QImage img = NewImage(size, size, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(size / 2.0, size / 2.0 + size * 0.04);
    const QPainterPath star = StarPath(c, size * 0.48);
    p.setPen(QPen(GoldDark, std::max(1.0, size / 16.0)));
    p.setBrush(GoldGradient(star.boundingRect()));
    p.drawPath(star);
    return img;
}

QImage JackpotBadge(int w, int h)
{
    QImage img = NewImage(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF coin(1, 1, w - 2, h - 2);
    QRadialGradient g(coin.center() - QPointF(w * 0.15, h * 0.15), w * 0.7);
    g.setColorAt(0, GoldLight);
    g.setColorAt(1, GoldDark);
    p.setPen(QPen(QColor(120, 70, 0), std::max(1.0, w / 24.0)));
    p.setBrush(g);
    p.drawEllipse(coin);
    p.fillPath(FittedText(PixelFont(Fonts().sansBold, 100, true), QStringLiteral("JP"),
                          coin.adjusted(w * 0.2, h * 0.28, -w * 0.2, -h * 0.28)),
               QColor(170, 10, 20));
    return img;
}

QImage Icon(int size)
{
    QImage img = NewTransparentImage(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 24, 40));
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    PaintFan(p, QRectF(size * 0.08, size * 0.1, size * 0.84, size * 0.78));
    return img;
}

QImage About()
{
    const int w = 449, h = 208;
    QImage img = NewImage(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, QColor(255, 250, 236));
    bg.setColorAt(1, QColor(240, 232, 210));
    p.fillRect(img.rect(), bg);
    // A dark panel on the left holds the fan and the word mark.
    const QRectF panel(0, 0, 262, h);
    QLinearGradient dark(panel.topLeft(), panel.bottomLeft());
    dark.setColorAt(0, QColor(70, 16, 28));
    dark.setColorAt(1, QColor(22, 6, 12));
    p.fillRect(panel, dark);
    p.fillRect(QRectF(262, 0, 4, h), GoldGradient(QRectF(0, 0, 4, h)));
    PaintFan(p, QRectF(66, 12, 130, 108));
    PaintWordMark(p, QRectF(18, 128, 226, 44), QColor(60, 10, 16));
    p.fillPath(FittedText(PixelFont(Fonts().sansBold, 100, true), QStringLiteral("MINI POKER ONLINE"),
                          QRectF(40, 180, 182, 12)),
               QColor(235, 220, 200));
    // The right side stays light for the link, the button and the version text.
    p.fillPath(FittedText(PixelFont(Fonts().sansBold, 100, true), QStringLiteral("Kelvira"),
                          QRectF(280, 18, 92, 22)),
               QColor(110, 20, 30));
    p.fillPath(FittedText(PixelFont(Fonts().sans, 100), QStringLiteral("Permainan kartu online"),
                          QRectF(280, 46, 150, 12)),
               QColor(80, 70, 60));
    return img;
}

} // namespace art
