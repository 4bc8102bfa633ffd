/*
 * Paints a grid cell in layers: background, selection outline, then either plain text or coloured
 * marks. The row under the mouse comes from LobbyGrid, the rest of the state from the style option
 * and the model. In a disabled grid the inks are mixed towards the background already chosen, so
 * they fade into their own row colour.
 */
#include "lobby/LobbyCellDelegate.h"

#include "lobby/LobbyGrid.h"
#include "lobby/MarkLayout.h"
#include "proto/Text1252.h"

#include <QPainter>

namespace {

// a moved by t (0..1) towards b.
QColor mix(const QColor& a, const QColor& b, double t)
{
    // Adding 0.5 before the cut rounds to the nearest value. A white row under the mouse goes 0.2
    // of the way to (51, 153, 255) and becomes (214, 235, 255).
    auto channel = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return {channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue())};
}

} // namespace

LobbyCellDelegate::LobbyCellDelegate(LobbyGrid* grid, int marksColumn)
    : QStyledItemDelegate(grid), grid_(grid), marksColumn_(marksColumn)
{}

void LobbyCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hot = index.row() == grid_->hoverRow();
    const bool enabled = option.state & QStyle::State_Enabled;

    QColor back = index.row() % 2 ? rowColour_.darker(110) : rowColour_;
    // Selection wins over hover, and a disabled grid shows no hover.
    if (selected)
        back = selectionColour();
    else if (hot && enabled)
        back = mix(back, selectionColour(), 0.2);
    painter->save();
    painter->fillRect(cell, back);

    if (selected) {
        // The selection outline runs round the whole row.
        painter->setPen(QColor(0, 90, 200));
        painter->drawLine(cell.topLeft(), cell.topRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        // Cells are painted one by one, so only the first and last columns draw the upright ends.
        // This relies on the grid's columns not being movable.
        if (index.column() == 0)
            painter->drawLine(cell.topLeft(), cell.bottomLeft());
        if (index.column() == index.model()->columnCount() - 1)
            painter->drawLine(cell.topRight(), cell.bottomRight());
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    painter->setFont(option.font);
    // Marks keep their red and black even on a selected row.
    if (index.column() == marksColumn_) {
        paintMarks(painter, cell, text, enabled ? 0.0 : 0.55, back);
    } else {
        // The order matters: the model's colour, then white for a selected row, then the fade,
        // which so works on the final ink.
        QColor ink(0, 0, 0);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.canConvert<QBrush>())
            ink = foreground.value<QBrush>().color();
        if (selected)
            ink = QColor(255, 255, 255);
        if (!enabled)
            ink = mix(ink, back, 0.55);
        painter->setPen(ink);
        const auto align = static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt());
        const QRect box = cell.adjusted(2, 0, -2, 0);
        painter->drawText(box, align | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
    }
    painter->restore();
}

void LobbyCellDelegate::paintMarks(QPainter* painter, const QRect& cell, const QString& text, double fade,
                                   const QColor& back) const
{
    painter->setClipRect(cell);
    painter->setBackgroundMode(Qt::TransparentMode);
    // The text goes back to wire bytes, one glyph for each. Offsets only grow, so the first glyph
    // at or past the right edge ends the loop.
    for (const lobby::MarkGlyph& g : lobby::layoutMarks(toWire(text))) {
        const int left = cell.left() + g.x;
        if (left >= cell.right())
            break;
        painter->setPen(mix(g.red ? QColor(200, 0, 0) : QColor(0, 0, 0), back, fade));
        painter->drawText(QRect(left, cell.top(), cell.right() - left, cell.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, fromWire(std::string_view(&g.ch, 1)));
    }
}
