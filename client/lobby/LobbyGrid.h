#pragma once
// The table grid of the lobby: whole-row selection, hot tracking, and the key and mouse
// events the lobby acts on.

#include <QTableWidget>

class LobbyGrid : public QTableWidget
{
    Q_OBJECT
  public:
    explicit LobbyGrid(QWidget* parent = nullptr);

    // The selected row counted from 1; 0 when none.
    int selectedRow() const;
    // The row under the mouse (from 0), -1 when none.
    int hoverRow() const { return hoverRow_; }

  signals:
    void enterPressed();
    void rightButtonPressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void setHoverRow(int row);
    int hoverRow_ = -1;
};
