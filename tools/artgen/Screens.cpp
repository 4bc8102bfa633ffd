// The login window's background and picture buttons, the updater's background and bar.

#include "Art.h"
#include "Paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace art {

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips: 5310 / 15 = 354 and 2760 / 15
// = 184.
constexpr int ScreenW = 354; // 5310 twips
constexpr int ScreenH = 184; // 2760 twips

// Fills the whole picture, so it has to run before anything else is painted on it.
void PaintPanelBackground(QPainter& p)
{
    QLinearGradient bg(0, 0, 0, ScreenH);
    bg.setColorAt(0, QColor(30, 58, 100));
    bg.setColorAt(1, QColor(10, 20, 44));
    p.fillRect(QRect(0, 0, ScreenW, ScreenH), bg);
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // Each stroke rises from the bottom edge to the top while moving right by the full height.
    // Starting at -184 makes the first one end at the top left corner; starting at 0 would leave
    // the upper left triangle without strokes.
    for (int x = -ScreenH; x < ScreenW; x += 12)
        p.drawLine(QPointF(x, ScreenH), QPointF(x + ScreenH, 0));
    p.setPen(QPen(QColor(232, 184, 56), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline, so an inset of 1 puts the gold frame flush
    // with the picture's edge and nothing is cut off.
    p.drawRect(QRectF(1, 1, ScreenW - 2, ScreenH - 2));
}

// Pass only the horizontal alignment; vertical centring is added here. The bold flag picks the
// family as well as the weight.
void PaintLabel(QPainter& p, const QString& text, const QRectF& box, Qt::Alignment align, const QColor& c,
                qreal px, bool bold)
{
    p.setFont(PixelFont(bold ? Fonts().sansBold : Fonts().sans, px, bold));
    p.setPen(c);
    p.drawText(box, static_cast<int>(align | Qt::AlignVCenter), text);
}

void PaintSmallMark(QPainter& p, const QRectF& r)
{
    // The size of 100 is only a starting size, since FittedText scales the outline into r. The
    // gradient then runs over the word's real bounds, so its full colour range shows at whatever
    // size results.
    const QPainterPath word =
        FittedText(PixelFont(Fonts().serifBold, 100, true), QStringLiteral("KELVIRA"), r);
    QLinearGradient g(word.boundingRect().topLeft(), word.boundingRect().bottomLeft());
    g.setColorAt(0, QColor(255, 232, 140));
    g.setColorAt(1, QColor(196, 128, 20));
    p.setPen(QPen(QColor(60, 10, 16), 1));
    p.setBrush(g);
    p.drawPath(word);
}

} // namespace

// The bottom band is filled last, from 158 to 182 and from 2 to 352, which stops just short of the
// 2 wide gold frame on all three sides it meets.
QImage LoginBackground()
{
    QImage img = NewImage(ScreenW, ScreenH, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintPanelBackground(p);
    PaintSmallMark(p, QRectF(14, 110, 150, 26));
    PaintLabel(p, QStringLiteral("Mini Poker Online"), QRectF(14, 138, 150, 14), Qt::AlignLeft,
               QColor(210, 220, 235), 11, false);

    // Frames around the two text boxes (178,55 151x17 and 178,79 143x18).
    p.setPen(QPen(QColor(232, 184, 56), 1));
    p.setBrush(Qt::white);
    // A pen of 1 on half coordinates fills whole pixels. The frame's inner edge is at 177 and the
    // text box starts at 178, which leaves one unit of white round the box.
    p.drawRect(QRectF(176.5, 53.5, 154, 20));
    p.drawRect(QRectF(176.5, 77.5, 146, 21));
    PaintLabel(p, QStringLiteral("Username"), QRectF(96, 53, 74, 20), Qt::AlignRight, Qt::white, 12, true);
    PaintLabel(p, QStringLiteral("Password"), QRectF(96, 77, 74, 21), Qt::AlignRight, Qt::white, 12, true);

    // The band under the version label (right-aligned at 264,161) has its background colour.
    // No text of its own there: the connection status is shown in that band while it has one.
    p.fillRect(QRectF(2, 158, ScreenW - 4, ScreenH - 160), QColor(72, 118, 163));
    return img;
}

// All looks share the same geometry and differ only in colours, so swapping one picture for
// another does not shift the button. The transparent image leaves the rounded corners open.
QImage LoginButton(const QString& caption, int w, int h, ButtonLook look)
{
    QImage img = NewTransparentImage(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // These start as invalid colours, so a new look needs a case that sets all four.
    QColor top, bottom, text, edge;
    switch (look) {
    case ButtonLook::Normal:
        top = QColor(70, 130, 200), bottom = QColor(24, 62, 120), text = Qt::white,
        edge = QColor(200, 220, 245);
        break;
    case ButtonLook::Highlighted:
        top = QColor(255, 220, 110), bottom = QColor(214, 140, 20), text = QColor(60, 20, 0),
        edge = Qt::white;
        break;
    case ButtonLook::Disabled:
        top = QColor(150, 150, 156), bottom = QColor(100, 100, 108), text = QColor(200, 200, 204),
        edge = QColor(170, 170, 176);
        break;
    }
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    // The inset of 0.5 keeps the whole 1 wide edge inside the picture. A height of 24 gives a
    // corner radius of 7.2 and a text size of 12.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), h * 0.3, h * 0.3);
    p.setFont(PixelFont(Fonts().sansBold, h * 0.5, true));
    p.setPen(text);
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, caption);
    return img;
}

QImage UpdaterBackground()
{
    QImage img = NewImage(ScreenW, ScreenH, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintPanelBackground(p);
    PaintSmallMark(p, QRectF(16, 10, 110, 22));
    PaintLabel(p, QStringLiteral("Pembaruan program"), QRectF(140, 12, 200, 20), Qt::AlignRight, Qt::white,
               13, true);
    // The percentage box (16,40 57x25) and the groove of the bar (16,72 325x31).
    p.fillRect(QRectF(16, 40, 57, 25), QColor(51, 102, 153));
    PaintLabel(p, QStringLiteral("Mengunduh versi baru..."), QRectF(82, 40, 250, 25), Qt::AlignLeft,
               QColor(220, 230, 240), 11, false);
    p.setPen(QPen(QColor(232, 184, 56), 1));
    p.setBrush(QColor(6, 12, 26));
    // The inside of this frame starts at 15,71 and ends at 342,104, one unit outside the bar's
    // area on every side.
    p.drawRect(QRectF(14.5, 70.5, 328, 34));
    PaintLabel(p, QStringLiteral("Mohon tunggu, jangan tutup jendela ini."), QRectF(16, 116, 325, 20),
               Qt::AlignLeft, QColor(210, 220, 235), 11, false);
    return img;
}

QImage UpdaterBar()
{
    // Must match the groove left for the bar in UpdaterBackground.
    const int w = 325, h = 31;
    QImage img = NewImage(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(255, 236, 150));
    g.setColorAt(0.45, QColor(244, 176, 40));
    g.setColorAt(1, QColor(176, 96, 10));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 46));
    // Slanted stripes, 9 wide in steps of 18. The start at -h lets the first stripe, from -31 to
    // -22 at the bottom, reach the top at 0 to 9, so the left end is striped too.
    for (int x = -h; x < w; x += 18)
        p.drawPolygon(
            QPolygonF({QPointF(x, h), QPointF(x + 9, h), QPointF(x + 9 + h, 0), QPointF(x + h, 0)}));
    // A pale gloss over the top 35 percent, painted last so that it lies over the stripes as well.
    p.fillRect(QRectF(0, 0, w, h * 0.35), QColor(255, 255, 255, 50));
    return img;
}

} // namespace art
