#pragma once
// Grids that show every text whole: a column as wide as its longest text, and the grid as wide
// as its shown columns beside the vertical scroll bar, with no sideways one.

#include <QFontMetrics>
#include <QString>

class QTableWidget;

namespace platform {

// The width of a column that shows text whole in these metrics: the text, the cell's margins
// and the grid line.
int columnFor(const QFontMetrics& metrics, const QString& text);

// Keeps the vertical scroll bar and drops the sideways one; the width the grid then needs to
// show its shown columns.
int fitGridWidth(QTableWidget& grid);

} // namespace platform
