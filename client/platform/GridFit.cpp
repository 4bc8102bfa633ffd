/*
 * Turns text and column widths into pixel widths; fitGridWidth() counts the widths the columns
 * have when it is called.
 */
#include "platform/GridFit.h"

#include <QStyle>
#include <QTableWidget>

namespace platform {

namespace {

constexpr int CellPadding = 12; // the cell's margins and the grid line

} // namespace

int columnFor(const QFontMetrics& metrics, const QString& text)
{
    return metrics.horizontalAdvance(text) + CellPadding;
}

int fitGridWidth(QTableWidget& grid)
{
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    int columns = 0;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            columns += grid.columnWidth(c);
    // Shown columns of 80 and 120, a frame of 1 and a 16-pixel scroll bar give 200 + 2 + 16 + 2 =
    // 220.
    return columns + 2 * grid.frameWidth() +
           grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid) + 2;
}

} // namespace platform
