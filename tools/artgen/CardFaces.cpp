// Card faces. The cards overlap from left to right at the table, so the rank and suit sit
// large in the top left corner, inside the strip that always shows.

#include "CardFaces.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace art {

namespace {

const QColor Red(200, 16, 32);
const QColor Ink(18, 18, 26);
const QColor Gold(232, 184, 56);
const QColor DeepBlue(22, 48, 128);

// Suits count in the order of the strip's rows, so 1 and 2 are hearts and diamonds. Suit 0 and
// every other value count as black.
bool IsRedSuit(int suit)
{
    return suit == 1 || suit == 2;
}

// Takes 1 for the ace up to 13 for the king. RankIndex looks for the exact text "10" that the
// default branch gives, so the two must stay in step.
QString RankText(int rank)
{
    switch (rank) {
    case 1:
        return QStringLiteral("A");
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 13:
        return QStringLiteral("K");
    default:
        return QString::number(rank);
    }
}

// Text whose capitals fill the box height, standing on the box's bottom (a descender or a
// tail goes below it); left-aligned or centred, squeezed sideways when too wide.
QPainterPath IndexText(const QFont& font, const QString& text, const QRectF& box, bool centre = false)
{
    QPainterPath cap;
    cap.addText(0, 0, font, QStringLiteral("H"));
    // The baseline lies at y 0 and Qt's y grows downwards, so the top of the "H" is negative and
    // the minus sign gives a positive cap height. Measuring "H" instead of the text itself keeps
    // all ranks at one size, whatever tail a letter has.
    const qreal capH = -cap.boundingRect().top();
    QPainterPath p;
    p.addText(0, 0, font, text);
    const QRectF b = p.boundingRect();
    const qreal sy = box.height() / capH;
    // The width shrinks only when needed: ink 60 wide at sy 0.5 takes 30 units and stays as it is
    // in a 44 unit box, while ink 110 wide would take 55 and gets sx 0.4. The text must have ink,
    // because its width is the divisor.
    const qreal sx = std::min(sy, box.width() / b.width());
    QTransform t;
    const qreal left = centre ? box.center().x() - b.width() * sx / 2 : box.left();
    // Qt applies the last call first: the ink's left edge moves to 0, then the scaling, then the
    // move into the box. With another order the font's side bearing would shift the letter.
    t.translate(left, box.bottom());
    t.scale(sx, sy);
    t.translate(-b.left(), 0);
    return t.map(p);
}

// The rank in the corner. Overlapping cards show only a strip at their left (at most 0.39
// of the card's width in the double-up row), so the box ends well inside it; the two digits
// of "10" sit closer together so that they keep most of their width in that box.
QPainterPath RankIndex(const QString& rank, const QRectF& box)
{
    // The 100 pixels are only a working size, since IndexText scales the outline to the box. The
    // letter spacing below is measured at that size too.
    QFont font = PixelFont(Fonts().sansBold, 100, true);
    if (rank == QLatin1String("10"))
        font.setLetterSpacing(QFont::AbsoluteSpacing, -12);
    return IndexText(font, rank, box);
}

// The inset counts to the middle of the pen. PaintStandardCard passes 1.5 with a pen 2 wide, so
// the border covers 0.5 to 2.5 units and stays inside the card.
QPainterPath CardOutline(qreal inset, qreal radius)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(inset, inset, CardUnitsW - 2 * inset, CardUnitsH - 2 * inset), radius, radius);
    return p;
}

// Half a turn about the box's centre maps the box onto itself, so a turned suit keeps the same
// place and size. fillPath uses neither the painter's pen nor its brush, so the caller's settings
// don't matter here.
void PaintSuit(QPainter& p, int suit, const QRectF& box, bool upsideDown = false)
{
    QPainterPath path = SuitPath(suit, box);
    if (upsideDown) {
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.rotate(180);
        t.translate(-box.center().x(), -box.center().y());
        path = t.map(path);
    }
    p.fillPath(path, IsRedSuit(suit) ? Red : Ink);
}

// Pip centres in a unit field: x 0 (left), 0.5, 1 (right); y 0 (top) to 1 (bottom).
std::vector<QPointF> PipLayout(int rank)
{
    using P = QPointF;
    // PaintStandardCard turns pips with y above 0.5 upside down, so these values set both place
    // and direction. A 7 has its single extra pip in the upper half; an 8 adds its mirror image at
    // 0.75.
    switch (rank) {
    case 2:
        return {P(0.5, 0), P(0.5, 1)};
    case 3:
        return {P(0.5, 0), P(0.5, 0.5), P(0.5, 1)};
    case 4:
        return {P(0, 0), P(1, 0), P(0, 1), P(1, 1)};
    case 5:
        return {P(0, 0), P(1, 0), P(0.5, 0.5), P(0, 1), P(1, 1)};
    case 6:
        return {P(0, 0), P(1, 0), P(0, 0.5), P(1, 0.5), P(0, 1), P(1, 1)};
    case 7:
        return {P(0, 0), P(1, 0), P(0.5, 0.25), P(0, 0.5), P(1, 0.5), P(0, 1), P(1, 1)};
    case 8:
        return {P(0, 0), P(1, 0), P(0.5, 0.25), P(0, 0.5), P(1, 0.5), P(0.5, 0.75), P(0, 1), P(1, 1)};
    case 9:
        return {P(0, 0),       P(1, 0),       P(0, 1.0 / 3), P(1, 1.0 / 3), P(0.5, 0.5),
                P(0, 2.0 / 3), P(1, 2.0 / 3), P(0, 1),       P(1, 1)};
    // The extra pips sit halfway between two rows: 1/6 lies between 0 and 1/3, and 5/6 between 2/3
    // and 1.
    case 10:
        return {P(0, 0),       P(1, 0),       P(0.5, 1.0 / 6), P(0, 1.0 / 3), P(1, 1.0 / 3),
                P(0, 2.0 / 3), P(1, 2.0 / 3), P(0.5, 5.0 / 6), P(0, 1),       P(1, 1)};
    // Aces and court cards have no pip pattern; PaintStandardCard draws them in branches of their
    // own.
    default:
        return {};
    }
}

// A crown (king), tiara (queen) or feathered cap (jack) as a headwear sign.
QPainterPath Headwear(int rank, const QRectF& r)
{
    QPainterPath p;
    const qreal l = r.left(), t = r.top(), w = r.width(), h = r.height();
    if (rank == 13) {
        p.moveTo(l, t + h);
        p.lineTo(l, t + h * 0.35);
        p.lineTo(l + w * 0.25, t + h * 0.65);
        p.lineTo(l + w * 0.5, t);
        p.lineTo(l + w * 0.75, t + h * 0.65);
        p.lineTo(l + w, t + h * 0.35);
        p.lineTo(l + w, t + h);
        p.closeSubpath();
        // The balls are centred on the crown's points, so they reach a little outside r. A caller
        // has to leave room for them at the sides and above.
        p.addEllipse(QPointF(l, t + h * 0.3), w * 0.07, w * 0.07);
        p.addEllipse(QPointF(l + w * 0.5, t - w * 0.02), w * 0.08, w * 0.08);
        p.addEllipse(QPointF(l + w, t + h * 0.3), w * 0.07, w * 0.07);
    } else if (rank == 12) {
        p.moveTo(l, t + h);
        p.cubicTo(l + w * 0.1, t + h * 0.4, l + w * 0.3, t + h * 0.25, l + w * 0.5, t + h * 0.2);
        p.cubicTo(l + w * 0.7, t + h * 0.25, l + w * 0.9, t + h * 0.4, l + w, t + h);
        p.closeSubpath();
        p.addEllipse(QPointF(l + w * 0.5, t + h * 0.1), w * 0.1, w * 0.1);
    } else {
        p.moveTo(l, t + h);
        p.cubicTo(l, t + h * 0.3, l + w * 0.4, t + h * 0.25, l + w * 0.8, t + h * 0.45);
        p.lineTo(l + w, t + h);
        p.closeSubpath();
        QPainterPath feather;
        feather.moveTo(l + w * 0.55, t + h * 0.4);
        feather.cubicTo(l + w * 0.7, t - h * 0.1, l + w * 0.95, t - h * 0.05, l + w, t);
        feather.cubicTo(l + w * 0.85, t + h * 0.15, l + w * 0.75, t + h * 0.35, l + w * 0.65, t + h * 0.45);
        feather.closeSubpath();
        p.addPath(feather);
    }
    // The balls, the jewel and the feather overlap the main shape. Qt's default odd-even rule
    // would leave holes where they cross; winding fill keeps the sign solid.
    p.setFillRule(Qt::WindingFill);
    return p;
}

// The rank ends at 54 units and the suit at 50, about a third of the card's 165, so both stay
// visible in the narrowest strip of 0.39, about 64 units. Both end above y 116, where the court
// panel begins.
void PaintIndex(QPainter& p, const QString& rank, int suit)
{
    p.fillPath(RankIndex(rank, QRectF(10, 11, 44, 44)), IsRedSuit(suit) ? Red : Ink);
    PaintSuit(p, suit, QRectF(12, 66, 38, 42));
}

void PaintCourt(QPainter& p, int suit, int rank)
{
    // Black court cards get blue for the frame and the letter, while PaintSuit still draws their
    // suit in Ink.
    const QColor main = IsRedSuit(suit) ? Red : DeepBlue;
    const QRectF panel(30, 116, 114, 186);
    QLinearGradient bg(panel.topLeft(), panel.bottomRight());
    bg.setColorAt(0, QColor(255, 246, 214));
    bg.setColorAt(1, QColor(246, 222, 160));
    p.setPen(QPen(main, 3));
    p.setBrush(bg);
    p.drawRoundedRect(panel, 8, 8);
    p.setPen(QPen(Gold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(6, 6, -6, -6), 5, 5);

    const QPainterPath hat = Headwear(rank, QRectF(56, 138, 62, 40));
    p.fillPath(hat, Gold);
    // The brush is still NoBrush from the inner frame, so drawPath adds only the outline. With a
    // brush set it would paint over the gold.
    p.setPen(QPen(main.darker(130), 2));
    p.drawPath(hat);

    const QFont serif = PixelFont(Fonts().serifBold, 100, true);
    // The letter stands on y 254 and the suit starts at 262, which leaves a gap for the tail of a
    // "Q".
    p.fillPath(IndexText(serif, RankText(rank), QRectF(48, 190, 78, 64), true), main);
    PaintSuit(p, suit, QRectF(70, 262, 34, 32));
}

void PaintJoker(QPainter& p, bool red)
{
    const QColor main = red ? Red : Ink;
    const QFont font = PixelFont(Fonts().sansBold, 100, true);
    const QString word = QStringLiteral("JOKER");
    // The word runs down the left edge, one letter every 30 units: tops at 12, 42, 72, 102 and
    // 132. The letters end at x 36, clear of the panel at 44, and so show when cards overlap.
    for (int i = 0; i < word.size(); ++i)
        p.fillPath(IndexText(font, word.mid(i, 1), QRectF(12, 12 + i * 30, 24, 24), true), main);

    const QRectF panel(44, 20, 108, 278);
    QLinearGradient bg(panel.topLeft(), panel.bottomLeft());
    bg.setColorAt(0, red ? QColor(220, 30, 40) : QColor(50, 50, 60));
    bg.setColorAt(1, red ? QColor(140, 10, 20) : QColor(10, 10, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(panel, 10, 10);

    // Jester's hat with three bells over a star.
    const QColor hatA = red ? Gold : QColor(230, 230, 236);
    const QColor hatB = red ? QColor(255, 240, 200) : QColor(150, 150, 160);
    QPainterPath band;
    band.addRoundedRect(QRectF(62, 150, 72, 16), 5, 5);
    const std::array<QPointF, 3> tips = {QPointF(58, 84), QPointF(98, 62), QPointF(138, 84)};
    // Four edges bound three horns: horn i stands between xs[i] and xs[i + 1], so the middle one
    // runs from 84 to 112. Another horn needs another entry in both arrays.
    const std::array<qreal, 4> xs = {64, 84, 112, 132};
    for (int i = 0; i < 3; ++i) {
        QPainterPath horn;
        horn.moveTo(xs[static_cast<size_t>(i)], 152);
        horn.quadTo(tips[static_cast<size_t>(i)].x(), 120, tips[static_cast<size_t>(i)].x(),
                    tips[static_cast<size_t>(i)].y());
        horn.quadTo(tips[static_cast<size_t>(i)].x() + 10, 120, xs[static_cast<size_t>(i) + 1], 152);
        horn.closeSubpath();
        p.fillPath(horn, i == 1 ? hatB : hatA);
        p.setBrush(hatA);
        p.drawEllipse(tips[static_cast<size_t>(i)], 7, 7);
    }
    // The band comes after the horns because it covers their feet: they end at y 152 and it spans
    // 150 to 166.
    p.fillPath(band, hatA);
    p.fillPath(StarPath(QPointF(98, 222), 40), hatA);
    // The gradient is fixed to the panel's coordinates, not to the star, so filling the small star
    // with it matches the panel behind and looks like a hole.
    p.fillPath(StarPath(QPointF(98, 222), 18), bg);
    const QFont small = PixelFont(Fonts().sansBold, 100, true);
    p.fillPath(IndexText(small, QStringLiteral("JOKER"), QRectF(56, 270, 84, 18), true), hatA);
}

void PaintBack(QPainter& p)
{
    const QRectF inner(9, 9, CardUnitsW - 18, CardUnitsH - 18);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, 8, 8);
    p.fillPath(innerPath, DeepBlue);
    p.save();
    p.setClipPath(innerPath);
    p.setPen(QPen(QColor(70, 110, 210), 2));
    // The diagonals run 318 units sideways as they cross the card, so they must start as far left
    // as -318 to fill the corners. k = -20 gives -320; the clip cuts off what lies outside the
    // panel.
    for (int k = -20; k < 30; ++k) {
        const qreal o = k * 16.0;
        p.drawLine(QPointF(o, 0), QPointF(o + CardUnitsH, CardUnitsH));
        p.drawLine(QPointF(o, CardUnitsH), QPointF(o + CardUnitsH, 0));
    }
    // Drops the clip and the lattice pen together, before the frame and the medallion are drawn.
    p.restore();
    p.setPen(QPen(Gold, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner.adjusted(5, 5, -5, -5), 6, 6);
    const QPointF c(CardUnitsW / 2, CardUnitsH / 2);
    // The gradient ends at radius 44 but the ellipse is 52 high; beyond 44 Qt goes on with the
    // last colour.
    QRadialGradient g(c, 44);
    g.setColorAt(0, QColor(255, 226, 120));
    g.setColorAt(1, QColor(196, 140, 30));
    p.setPen(QPen(QColor(120, 80, 10), 2));
    p.setBrush(g);
    p.drawEllipse(c, 42, 52);
    const QFont serif = PixelFont(Fonts().serifBold, 100, true);
    p.fillPath(IndexText(serif, QStringLiteral("K"), QRectF(c.x() - 22, c.y() - 28, 44, 56), true),
               QColor(110, 20, 30));
}

} // namespace

// Changes the painter's pen, brush and render hint without restoring them, so a caller that draws
// on must save the painter or use a new one for each card. The area outside the rounded corners is
// left untouched and keeps the background.
void PaintStandardCard(QPainter& p, int cell)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(150, 150, 160), 2));
    p.setBrush(Qt::white);
    p.drawPath(CardOutline(1.5, 12));
    // The back and the jokers must leave before the division below, which would give them suit 4,
    // and SuitPath would draw that as a club.
    if (cell == 54) {
        PaintBack(p);
        return;
    }
    if (cell == 52 || cell == 53) {
        PaintJoker(p, cell == 53);
        return;
    }
    // Cell 32 gives suit 32 / 13 = 2 and rank 32 % 13 + 1 = 7, the seven of diamonds.
    const int suit = cell / 13, rank = cell % 13 + 1;
    PaintIndex(p, RankText(rank), suit);
    if (rank == 1) {
        PaintSuit(p, suit, QRectF(36, 148, 96, 104));
    } else if (rank >= 11) {
        PaintCourt(p, suit, rank);
    } else {
        // The field bounds the centres, so pips reach half their size beyond it: x 30 to 135 and y
        // 118.5 to 303.5. Columns are 36.5 apart and a pip is 32 wide, so neighbouring columns
        // don't touch.
        const QRectF field(46, 136, 73, 150); // pip centres
        const QSizeF pip(32, 35);
        for (const QPointF& u : PipLayout(rank)) {
            const QPointF c(field.left() + u.x() * field.width(), field.top() + u.y() * field.height());
            PaintSuit(p, suit,
                      QRectF(c.x() - pip.width() / 2, c.y() - pip.height() / 2, pip.width(), pip.height()),
                      u.y() > 0.5);
        }
    }
}

// Leaves the painter's settings changed, like PaintStandardCard. The figure is built around x 83;
// shirt, head, number and headwear share that axis and have to move together.
void PaintSportCard(QPainter& p, int cell)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // A badge with cut corners on the green.
    QPainterPath badge;
    // The pen is 3 wide, so the offset of 1.5 puts the border's outer edge exactly on the card's
    // edge.
    const qreal c = 18, w = CardUnitsW - 3, h = CardUnitsH - 3, o = 1.5;
    badge.moveTo(o + c, o);
    badge.lineTo(o + w - c, o);
    badge.lineTo(o + w, o + c);
    badge.lineTo(o + w, o + h - c);
    badge.lineTo(o + w - c, o + h);
    badge.lineTo(o + c, o + h);
    badge.lineTo(o, o + h - c);
    badge.lineTo(o, o + c);
    badge.closeSubpath();
    QLinearGradient bg(0, 0, 0, CardUnitsH);
    bg.setColorAt(0, QColor(28, 40, 86));
    bg.setColorAt(1, QColor(10, 14, 36));
    p.setPen(QPen(QColor(230, 230, 240), 3));
    p.setBrush(bg);
    p.drawPath(badge);

    const bool back = cell == 54;
    const bool joker = cell == 52 || cell == 53;
    // The back and the jokers have no suit or rank. Rank 0 keeps them out of the "rank >= 11" test
    // below, and suit 0 makes the back count as not red.
    const int suit = (back || joker) ? 0 : cell / 13;
    const int rank = (back || joker) ? 0 : cell % 13 + 1;
    const bool red = joker ? cell == 53 : IsRedSuit(suit);
    const bool blackJoker = cell == 52;
    const QColor team = back         ? QColor(40, 110, 220)
                        : blackJoker ? QColor(64, 64, 76)
                        : red        ? QColor(230, 36, 48)
                                     : QColor(245, 245, 250);
    // Black suits wear a near-white shirt, so their number is dark; on the red shirt it is white.
    const QColor number = back ? Qt::white : red ? Qt::white : Ink;

    // Stripes across the top.
    p.save();
    // The stripes run across the full card width, so the clip has to trim them to the badge.
    p.setClipPath(badge);
    p.setPen(Qt::NoPen);
    p.setBrush(team);
    p.drawPolygon(
        QPolygonF({QPointF(0, 126), QPointF(CardUnitsW, 92), QPointF(CardUnitsW, 104), QPointF(0, 138)}));
    p.setBrush(Gold);
    p.drawPolygon(
        QPolygonF({QPointF(0, 142), QPointF(CardUnitsW, 108), QPointF(CardUnitsW, 113), QPointF(0, 147)}));
    p.restore();

    const QFont font = PixelFont(Fonts().sansBold, 100, true);
    if (!back) {
        const QString rankText = joker ? QStringLiteral("JK") : RankText(rank);
        // Black suits are near-white here because Ink would vanish on the dark badge. That is why
        // the suits are filled directly and not through PaintSuit.
        const QColor indexColour = red ? QColor(255, 70, 80) : QColor(245, 245, 250);
        p.fillPath(RankIndex(rankText, QRectF(12, 12, 42, 44)), indexColour);
        if (joker)
            p.fillPath(StarPath(QPointF(32, 86), 20), blackJoker ? QColor(225, 225, 235) : Gold);
        else
            p.fillPath(SuitPath(suit, QRectF(14, 68, 36, 40)), indexColour);
    }

    // The figure: a player's shirt with the rank as the number.
    QPainterPath shirt;
    shirt.moveTo(52, 168);
    shirt.lineTo(66, 162);
    shirt.cubicTo(74, 176, 92, 176, 100, 162);
    shirt.lineTo(114, 168);
    shirt.lineTo(150, 192);
    shirt.lineTo(138, 218);
    shirt.lineTo(122, 208);
    shirt.lineTo(122, 298);
    shirt.lineTo(44, 298);
    shirt.lineTo(44, 208);
    shirt.lineTo(28, 218);
    shirt.lineTo(16, 192);
    shirt.closeSubpath();
    p.setPen(QPen(QColor(10, 10, 20), 2));
    p.setBrush(team);
    p.drawPath(shirt);
    // Head and ball.
    p.setBrush(QColor(236, 196, 160));
    p.drawEllipse(QPointF(83, 140), 17, 19);
    // The back shows a ball where the number would be, and leaves before anything that would tell
    // the card's rank or suit.
    if (back) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(83, 246), 30, 30);
        p.fillPath(StarPath(QPointF(83, 246), 14, 0.5), Ink);
        return;
    }
    if (joker)
        p.fillPath(StarPath(QPointF(83, 252), 30), blackJoker ? QColor(225, 225, 235) : Gold);
    else
        p.fillPath(IndexText(font, RankText(rank), QRectF(50, 214, 66, 56), true), number);
    if (!joker)
        p.fillPath(SuitPath(suit, QRectF(100, 188, 14, 16)), red ? Qt::white : Ink);
    // A joker's rank is 0, so 11 is passed to give it the jack's feathered cap. The cap ends at y
    // 124 and the head starts at 121, so it has to be drawn after the head.
    if (rank >= 11 || joker)
        p.fillPath(Headwear(joker ? 11 : rank, QRectF(66, 102, 34, 22)), Gold);
}

} // namespace art
