/*
 * Draws every tab by hand as a filled shape with rounded upper corners in its own colour, using
 * QTabBar only for layout, selection and events. The colours lie in a vector parallel to the tab
 * index, filled by addRoomTab and read by paintEvent. No hover state is kept: mouse events just
 * ask for a repaint, and the paint code looks up the pointer itself.
 */
#include "lobby/RoomTabBar.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

RoomTabBar::RoomTabBar(QWidget* parent) : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(true);
    setUsesScrollButtons(false);
    setMouseTracking(true);
}

int RoomTabBar::addRoomTab(const QString& caption, const QColor& colour)
{
    // The colour is stored before addTab, so whatever the new tab triggers already finds it. Index
    // and colour stay in step only while tabs are added here and are neither moved nor removed.
    colours_.push_back(colour);
    return addTab(caption);
}

QSize RoomTabBar::tabSizeHint(int index) const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(tabText(index)) + 24, metrics.height() + 10};
}

void RoomTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == currentIndex();
        // Unselected tabs start 3 pixels lower, so the selected one stands out.
        QRectF r = QRectF(tabRect(i)).adjusted(1.5, selected ? 0.5 : 3.5, -1.5, 1);
        QColor fill = i < static_cast<int>(colours_.size()) ? colours_[static_cast<size_t>(i)]
                                                            : palette().color(QPalette::Button);
        // A higher factor is darker, so the tab under the pointer (104) looks lighter than the
        // others (112).
        if (!selected)
            fill = fill.darker(isEnabled() && tabRect(i).contains(mouse) ? 104 : 112);
        if (!isEnabled())
            fill = QColor::fromHsv(fill.hue(), fill.saturation() / 3, fill.value());

        QPainterPath shape;
        shape.moveTo(r.bottomLeft());
        shape.lineTo(r.left(), r.top() + 4);
        shape.quadTo(r.topLeft(), {r.left() + 4, r.top()});
        shape.lineTo(r.right() - 4, r.top());
        shape.quadTo(r.topRight(), {r.right(), r.top() + 4});
        shape.lineTo(r.bottomRight());
        p.fillPath(shape, fill);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.drawPath(shape);
        if (selected) {
            // The selected tab opens into the pane below it.
            p.setPen(QPen(fill, 2));
            p.drawLine(QPointF(r.left() + 1, r.bottom()), QPointF(r.right() - 1, r.bottom()));
        }

        QFont f = font();
        f.setBold(selected);
        p.setFont(f);
        p.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
        p.drawText(r, Qt::AlignCenter, tabText(i));
    }
}

void RoomTabBar::mouseMoveEvent(QMouseEvent* event)
{
    QTabBar::mouseMoveEvent(event);
    update(); // hover shade
}

void RoomTabBar::leaveEvent(QEvent* event)
{
    QTabBar::leaveEvent(event);
    update();
}
