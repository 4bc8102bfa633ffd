#pragma once
// The bank history as the "o" answer carries it: rows of "date|kind|player|amount|#", read
// character by character into grid cells.

#include <QColor>
#include <QLocale>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace BankHistory {

// What the "Keterangan" column shows for a kind code (compared in upper case) and the colour
// of that cell; an unknown code gives an empty text.
struct Kind
{
    QString text;
    std::optional<QColor> colour; // nothing: the grid's default
};
Kind kindOf(const QString& code);

// One cell written by the walk; rows and columns count from 1.
struct Cell
{
    int row = 0;
    int column = 0;
    QString text;
    std::optional<QColor> colour;
};

// The rows the grid holds at most; cells past them are dropped.
inline constexpr int MaxRows = 255;

// Walks the rows text: every "|" closes a column (1 the date as "dd-mm hh:mm", 2 the kind, 3 the
// player, 4 the amount grouped by thousands, after which the column count starts again); "#"
// closes the row, and an amount still open there goes into column 4. The cells come in the
// order they are written.
std::vector<Cell> walk(std::string_view rows, const QLocale& locale = QLocale());

} // namespace BankHistory
