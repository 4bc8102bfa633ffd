// The card-reading rule tables: "ASAL KARTU" (the card drawn) and "KARTU BAWAAN" (the cards
// it brings). Text in square brackets is red (hearts, diamonds, the red joker).

#include "Art.h"
#include "Paint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <utility>
#include <vector>

namespace art {

namespace {

using Row = std::pair<QString, QString>;

// Suit signs appended to the ranks below. They carry no colour of their own: a heart or diamond
// turns red only inside square brackets.
const QString S = QStringLiteral("\u2660");
const QString H = QStringLiteral("\u2665");
const QString D = QStringLiteral("\u2666");
const QString C = QStringLiteral("\u2663");

// Builds 26 rows: two for the jokers, then four groups of six. The count matters to RuleTable,
// which gives the header whatever height the rows leave.
std::vector<Row> OneStepRows()
{
    std::vector<Row> rows;
    rows.push_back({QStringLiteral("[Jok Merah]"), QStringLiteral("A") + S + QStringLiteral(" / Jok Hitam")});
    rows.push_back({QStringLiteral("Jok Hitam"), QStringLiteral("[A") + H + QStringLiteral("]")});
    // The left column is made from the low ranks A to 6 and the high ranks 8 to K; a 7 gets no row
    // in this table.
    const QStringList low = {QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    const QStringList high = {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                              QStringLiteral("J"), QStringLiteral("Q"), QStringLiteral("K")};
    // Entry i belongs to the low rank i + 1 and names twice that rank and the next one: 3 is at i
    // = 2 and gives 6/7.
    const QStringList pairsLow = {QStringLiteral("2/3"), QStringLiteral("4/5"),  QStringLiteral("6/7"),
                                  QStringLiteral("8/9"), QStringLiteral("10/J"), QStringLiteral("Q/K")};
    for (int i = 0; i < 6; ++i)
        rows.push_back({low[i] + S + QStringLiteral(" / [") + low[i] + H + QStringLiteral("]"),
                        QStringLiteral("[") + pairsLow[i] + H + QStringLiteral("]")});
    for (int i = 0; i < 6; ++i) {
        // The high ranks use the same pairs one place later, because 8 has a result of its own: 9
        // takes 2/3 and K takes 10/J. The test for i == 0 also keeps the index i - 1 from going
        // below zero. One pair of brackets round the first result makes both of its cards red.
        const QString result = i == 0 ? QStringLiteral("[A") + D + QStringLiteral(" / Jok Merah]")
                                      : QStringLiteral("[") + pairsLow[i - 1] + D + QStringLiteral("]");
        rows.push_back({high[i] + S + QStringLiteral(" / [") + high[i] + H + QStringLiteral("]"), result});
    }
    for (int i = 0; i < 6; ++i)
        rows.push_back(
            {low[i] + C + QStringLiteral(" / [") + low[i] + D + QStringLiteral("]"), pairsLow[i] + S});
    for (int i = 0; i < 6; ++i) {
        // Same shift as in the spade and heart group, but without brackets, since clubs are
        // printed black.
        const QString result = i == 0 ? QStringLiteral("A") + C : pairsLow[i - 1] + C;
        rows.push_back({high[i] + C + QStringLiteral(" / [") + high[i] + D + QStringLiteral("]"), result});
    }
    return rows;
}

// Builds 16 rows. The ranks 4 and 8 are split into two rows by suit because their results differ;
// the other ranks have one row for all suits.
std::vector<Row> TwoStepRows()
{
    // Adds the brackets that PaintMarkedText looks for. In the row of 7 only the diamond sign is
    // wrapped, so that text is painted as three runs: black, red, black.
    auto red = [](const QString& t) { return QStringLiteral("[") + t + QStringLiteral("]"); };
    return {
        {QStringLiteral("Joker"), red(QStringLiteral("A/2/3") + H)},
        {QStringLiteral("A"), red(QStringLiteral("4/5/6/7") + H)},
        {QStringLiteral("2"), red(QStringLiteral("8/9/10/J") + H)},
        {QStringLiteral("3"), red(QStringLiteral("Q/K") + H)},
        {red(QStringLiteral("4") + H) + QStringLiteral(" / 4") + S,
         red(QStringLiteral("Jok Merah/1/2/3") + D)},
        {QStringLiteral("4") + C + QStringLiteral(" / ") + red(QStringLiteral("4") + D),
         red(QStringLiteral("1/2/3") + D)},
        {QStringLiteral("5"), red(QStringLiteral("4/5/6/7") + D)},
        {QStringLiteral("6"), red(QStringLiteral("8/9/10/J") + D)},
        {QStringLiteral("7"), QStringLiteral("Q/K ") + red(D) + QStringLiteral("/") + C},
        {red(QStringLiteral("8") + H) + QStringLiteral(" / 8") + S, QStringLiteral("Jok Hitam/1/2/3") + S},
        {QStringLiteral("8") + C + QStringLiteral(" / ") + red(QStringLiteral("8") + D),
         QStringLiteral("1/2/3") + S},
        {QStringLiteral("9"), QStringLiteral("4/5/6/7") + S},
        {QStringLiteral("10"), QStringLiteral("8/9/10/J") + S},
        {QStringLiteral("J"), QStringLiteral("Q/K") + S},
        {QStringLiteral("Q"), QStringLiteral("1/2/3") + C},
        {QStringLiteral("K"), QStringLiteral("4/5/6/7") + C},
    };
}

// Draws a text with bracketed parts in red, centred in the box.
void PaintMarkedText(QPainter& p, const QString& marked, const QRectF& box)
{
    // Runs of one colour, in reading order. The brackets only switch the colour and are not kept,
    // so they take no room in the measured width.
    std::vector<std::pair<QString, bool>> parts;
    QString current;
    bool red = false;
    for (const QChar ch : marked) {
        if (ch == QLatin1Char('[') || ch == QLatin1Char(']')) {
            // The run collected so far has the colour from before this bracket, so it is stored
            // before red changes. For a text that opens with a bracket the run is still empty and
            // is skipped.
            if (!current.isEmpty())
                parts.push_back({current, red});
            current.clear();
            red = ch == QLatin1Char('[');
        } else {
            current += ch;
        }
    }
    // Stores the text after the last bracket, or the whole text when it has no brackets.
    if (!current.isEmpty())
        parts.push_back({current, red});

    // Measures with the painter's current font, so the caller must set the font first. All runs
    // are added up before drawing, which centres the line as a whole.
    const QFontMetricsF fm(p.font());
    qreal width = 0;
    for (const auto& part : parts)
        width += fm.horizontalAdvance(part.first);
    qreal x = box.center().x() - width / 2;
    // drawText takes the baseline, not the top. With a centre of 10.5, ascent 12 and descent 3 the
    // baseline is 15, so the line spans 3 to 18, evenly about the centre.
    const qreal baseline = box.center().y() + (fm.ascent() - fm.descent()) / 2;
    for (const auto& part : parts) {
        p.setPen(part.second ? QColor(210, 0, 0) : Qt::black);
        p.drawText(QPointF(x, baseline), part.first);
        x += fm.horizontalAdvance(part.first);
    }
}

QImage RuleTable(const std::vector<Row>& rows, int height)
{
    const int w = 349, rowH = 21, leftW = 128;
    // The header gets what the rows leave over: 577 - 26 * 21 = 31 and 364 - 16 * 21 = 28. Adding
    // a row without raising the height by 21 makes the header that much lower.
    const int headH = height - static_cast<int>(rows.size()) * rowH;
    QImage img = NewImage(w, height, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.fillRect(QRect(0, 0, w, headH), QColor(28, 78, 168));
    p.setFont(PixelFont(Fonts().sansBold, 13, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, leftW, headH), Qt::AlignCenter, QStringLiteral("ASAL KARTU"));
    p.drawText(QRectF(leftW, 0, w - leftW, headH), Qt::AlignCenter, QStringLiteral("KARTU BAWAAN"));

    p.setFont(PixelFont(Fonts().sansBold, 13, true));
    for (size_t i = 0; i < rows.size(); ++i) {
        const qreal top = headH + static_cast<qreal>(i) * rowH;
        // Tints every second row, starting with the second. The stripe has to come before the
        // texts or it would cover them.
        if (i % 2 == 1)
            p.fillRect(QRectF(0, top, w, rowH), QColor(238, 242, 250));
        PaintMarkedText(p, rows[i].first, QRectF(0, top, leftW, rowH));
        PaintMarkedText(p, rows[i].second, QRectF(leftW, top, w - leftW, rowH));
    }
    // The grid lines are straight and one unit wide; without antialiasing they stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(170, 180, 200));
    // Starts at 1 because the edge of the header already separates the first row.
    for (size_t i = 1; i < rows.size(); ++i) {
        const int y = headH + static_cast<int>(i) * rowH;
        p.drawLine(0, y, w - 1, y);
    }
    p.drawLine(leftW, headH, leftW, height - 1);
    p.setPen(QColor(28, 78, 168));
    // An outline of w - 1 by height - 1 touches the last pixel column and row. It is drawn last so
    // that it covers the ends of the grid lines.
    p.drawRect(0, 0, w - 1, height - 1);
    return img;
}

} // namespace

QImage RulesOneStep()
{
    return RuleTable(OneStepRows(), 577);
}

QImage RulesTwoSteps()
{
    return RuleTable(TwoStepRows(), 364);
}

} // namespace art
