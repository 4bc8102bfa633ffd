#pragma once
// Draws the cells of the lobby grid: row colours, selection with its outline, hot tracking,
// and the marks column character by character (lobby::layoutMarks).

#include <QColor>
#include <QStyledItemDelegate>

class LobbyGrid;

class LobbyCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    LobbyCellDelegate(LobbyGrid* grid, int marksColumn);

    // The colour the rows take (the room's colour); alternate rows are a shade darker.
    void setRowColour(const QColor& colour) { rowColour_ = colour; }

    static QColor selectionColour() { return {51, 153, 255}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    // fade: how far the ink moves towards the background (a disabled grid).
    void paintMarks(QPainter* painter, const QRect& cell, const QString& text, double fade,
                    const QColor& back) const;

    LobbyGrid* grid_;
    int marksColumn_;
    QColor rowColour_{255, 255, 255};
};
