#pragma once
// The room tabs of the lobby: each tab drawn in its room's colour.

#include <QColor>
#include <QTabBar>

#include <vector>

class RoomTabBar : public QTabBar
{
    Q_OBJECT
  public:
    explicit RoomTabBar(QWidget* parent = nullptr);

    // Adds a tab with its colour.
    int addRoomTab(const QString& caption, const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize tabSizeHint(int index) const override;

  private:
    std::vector<QColor> colours_;
};
