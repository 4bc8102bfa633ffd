#pragma once
// A report as named columns and rows of cells, written from one definition as an HTML table, as
// CSV (RFC 4180) or as aligned text for a terminal.

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace console {

struct Cell
{
    QString raw;   // CSV's value: a plain number, or the text as it stands
    QString shown; // the pages' and the terminal's
    bool number = false;
    double sortKey = 0;
    QString href; // the pages link the cell here when set

    static Cell text(const QString& text);
    static Cell coins(int64_t coins); // "-1500" / "-1,500"
    static Cell count(int64_t n) { return coins(n); }
    static Cell ratio(std::optional<double> r); // "0.951234" / "95.12 %"; empty without one
};

struct Column
{
    QString key;   // CSV's header
    QString label; // the pages' header
};

struct Sheet
{
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;

    // Rows by a column's values (numbers as numbers); rows stay as they are for an unknown key.
    void sortBy(const QString& key, bool descending);
};

// Headers may link (headHref gives the address of a column's header, empty for none).
QString htmlTable(const Sheet& sheet, const QString& empty,
                  const std::function<QString(const Column&)>& headHref = {});
// A header row of the keys, then the rows; CRLF line ends. A text field that a spreadsheet would
// take for a formula (starting with = + - @, a tab or a carriage return) gets a leading '.
QByteArray csv(const Sheet& sheet);
// Columns as wide as their widest cell, or as widths gives them (for rows written a page at a
// time); the header row of the keys unless header is false.
QString plainText(const Sheet& sheet, const std::vector<qsizetype>& widths = {}, bool header = true);

// One CSV field as RFC 4180 writes it, quoted where it must be; a row's and the header's line
// (without the line end).
QString csvField(const QString& value, bool number);
QString csvLine(const std::vector<Cell>& row);
QString csvHeader(const std::vector<Column>& columns);

} // namespace console
