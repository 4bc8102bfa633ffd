#pragma once
// What the options and information windows share: a fixed dialog owned by the table window,
// deleted when it closes. A window that disables the table window while it is open enables it
// again and gives it the focus however it closes; Enter clicks the focused button, else the
// default button, and Esc the cancel button where the window has them.

#include <QPointer>
#include <QWidget>

class QPushButton;

class InfoWindow : public QWidget
{
    Q_OBJECT
  public:
    QWidget* tableWindow() const { return table_; }

    // The open window of kind W that the table window owns, if any.
    template <typename W> static W* openOf(QWidget* tableWindow)
    {
        if (!tableWindow)
            return nullptr;
        for (W* window : tableWindow->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly))
            if (window->isVisible())
                return window;
        return nullptr;
    }

  protected:
    InfoWindow(QWidget* tableWindow, bool disablesTable);

    // Disables the table window (when this window does so), moves to pos and shows.
    void showAt(QPoint pos);

    QPushButton* defaultButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPointer<QWidget> table_;
    bool disablesTable_;
};
