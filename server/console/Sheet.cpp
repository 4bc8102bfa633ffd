/*
 * Turns one table of cells into HTML, CSV or terminal text. Each cell carries its value twice: the
 * raw form goes to CSV, the shown form to the pages and the terminal, while numbers sort by a
 * separate key. Sorting reorders the sheet itself, so it has to come before the writing; the
 * writers only read the sheet.
 */
#include "console/Sheet.h"

#include "console/Html.h"

#include <QStringList>

#include <algorithm>

namespace console {

namespace {

// Sets commas from the right: 1234567 becomes 1234,567 and then 1,234,567. The sign is added last,
// so it never counts as a digit.
QString grouped(int64_t v)
{
    // Negated as unsigned, since the smallest int64_t has no positive counterpart and negating it
    // directly would overflow.
    QString digits = QString::number(v < 0 ? -static_cast<qulonglong>(v) : static_cast<qulonglong>(v));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return v < 0 ? "-" + digits : digits;
}

} // namespace

Cell Cell::text(const QString& text)
{
    return Cell{text, text, false, 0, {}};
}

Cell Cell::coins(int64_t coins)
{
    return Cell{QString::number(coins), grouped(coins), true, static_cast<double>(coins), {}};
}

Cell Cell::ratio(std::optional<double> r)
{
    // The sort key lies far below real ratios, so rows without one come first in ascending order
    // and last in descending order.
    if (!r)
        return Cell{{}, "-", true, -1e300, {}};
    return Cell{QString::number(*r, 'f', 6), QString::number(*r * 100, 'f', 2) + " %", true, *r, {}};
}

void Sheet::sortBy(const QString& key, bool descending)
{
    const auto column =
        std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.key == key; });
    if (column == columns.end())
        return;
    const size_t i = static_cast<size_t>(column - columns.begin());
    // Descending order swaps the two operands instead of negating the result, which would call
    // equal cells "less" and break the ordering std::stable_sort requires. Rows with equal values
    // keep their earlier order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const std::vector<Cell>& a, const std::vector<Cell>& b) {
        const Cell& x = descending ? b[i] : a[i];
        const Cell& y = descending ? a[i] : b[i];
        if (x.number && y.number)
            return x.sortKey < y.sortKey;
        return x.shown.compare(y.shown, Qt::CaseInsensitive) < 0;
    });
}

QString htmlTable(const Sheet& sheet, const QString& empty,
                  const std::function<QString(const Column&)>& headHref)
{
    QStringList heads;
    for (const Column& c : sheet.columns) {
        // An empty std::function throws when called, so it is tested first; without it the headers
        // are plain text.
        const QString href = headHref ? headHref(c) : QString();
        heads << (href.isEmpty() ? esc(c.label) : "<a href=\"" + esc(href) + "\">" + esc(c.label) + "</a>");
    }
    QString rows;
    for (const std::vector<Cell>& r : sheet.rows) {
        rows += "<tr>";
        for (const Cell& c : r) {
            const QString shown =
                c.href.isEmpty() ? esc(c.shown) : "<a href=\"" + esc(c.href) + "\">" + esc(c.shown) + "</a>";
            rows += (c.number ? "<td class=\"num\">" : "<td>") + shown + "</td>";
        }
        rows += "</tr>";
    }
    if (sheet.rows.empty())
        return "<p class=\"empty\">" + esc(empty) + "</p>";
    return "<table><tr><th>" + heads.join("</th><th>") + "</th></tr>" + rows + "</table>";
}

QString csvField(const QString& value, bool number)
{
    QString v = value;
    // Numbers are exempt, or -1500 would become text. The apostrophe goes in before the quoting,
    // so that it ends up inside the quotes: =1,2 is written as "'=1,2".
    if (!number && !v.isEmpty() && QString("=+-@\t\r").contains(v.front()))
        v.prepend('\'');
    if (v.contains(',') || v.contains('"') || v.contains('\n') || v.contains('\r'))
        return '"' + v.replace('"', "\"\"") + '"';
    return v;
}

QString csvLine(const std::vector<Cell>& row)
{
    QStringList fields;
    for (const Cell& c : row)
        fields << csvField(c.raw, c.number);
    return fields.join(',');
}

QString csvHeader(const std::vector<Column>& columns)
{
    QStringList head;
    for (const Column& c : columns)
        head << csvField(c.key, false);
    return head.join(',');
}

QByteArray csv(const Sheet& sheet)
{
    QStringList lines{csvHeader(sheet.columns)};
    for (const std::vector<Cell>& r : sheet.rows)
        lines << csvLine(r);
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

// Without given widths, columns grow to fit their shown texts. With them, the cells are not
// measured: a column beyond the list takes its key's length, and a longer cell is not cut but
// pushes the rest of its line to the right.
QString plainText(const Sheet& sheet, const std::vector<qsizetype>& widths, bool header)
{
    std::vector<qsizetype> width(sheet.columns.size(), 0);
    for (size_t i = 0; i < sheet.columns.size(); ++i)
        width[i] = i < widths.size() ? widths[i] : sheet.columns[i].key.size();
    if (widths.empty())
        for (const std::vector<Cell>& r : sheet.rows)
            for (size_t i = 0; i < r.size() && i < width.size(); ++i)
                width[i] = std::max(width[i], r[i].shown.size());
    const auto line = [&](const std::vector<std::pair<QString, bool>>& cells) {
        QStringList out;
        for (size_t i = 0; i < cells.size(); ++i) {
            // Control characters from stored texts would move the terminal's cursor.
            QString text = cells[i].first;
            for (QChar& ch : text)
                if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
                    ch = ' ';
            const int w = static_cast<int>(width[i]);
            out << (cells[i].second ? text.rightJustified(w) : text.leftJustified(w));
        }
        QString joined = out.join("  ");
        // The padding of the last column would otherwise leave blanks at the line's end.
        while (joined.endsWith(' '))
            joined.chop(1);
        return joined + "\n";
    };
    std::vector<std::pair<QString, bool>> head;
    for (const Column& c : sheet.columns)
        head.emplace_back(c.key, false);
    QString out = header ? line(head) : QString();
    for (const std::vector<Cell>& r : sheet.rows) {
        std::vector<std::pair<QString, bool>> cells;
        for (const Cell& c : r)
            cells.emplace_back(c.shown, c.number);
        out += line(cells);
    }
    return out;
}

} // namespace console
