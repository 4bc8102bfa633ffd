/*
 * A read-only table with whole-row selection that turns Return, Enter and right presses into
 * signals and tracks the row under the mouse for its cell painter. Mouse moves and leaving the
 * grid both go through setHoverRow.
 */
#include "lobby/LobbyGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

LobbyGrid::LobbyGrid(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, moves arrive only while a button is held, and the hover row would stand
    // still.
    setMouseTracking(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Fixed);
}

int LobbyGrid::selectedRow() const
{
    const QList<QTableWidgetItem*> items = selectedItems();
    // Shifted by one to match TableList, whose entry 0 is not a row: the top row, 0, gives 1.
    return items.isEmpty() ? 0 : items.front()->row() + 1;
}

void LobbyGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void LobbyGrid::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event); // a press selects the row under the mouse first
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed();
}

void LobbyGrid::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    setHoverRow(rowAt(event->position().toPoint().y()));
}

void LobbyGrid::leaveEvent(QEvent* event)
{
    QTableWidget::leaveEvent(event);
    setHoverRow(-1);
}

void LobbyGrid::setHoverRow(int row)
{
    // Moves within one row stop here. A change repaints the whole viewport, so both the old and
    // the new row are redrawn.
    if (row == hoverRow_)
        return;
    hoverRow_ = row;
    viewport()->update();
}
