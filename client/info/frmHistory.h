#pragma once
// The history window "Histori Game": the player's recent rounds in a grid and, for the selected
// round, its seven cards and its result in words. Asks the server once, 100 ms after it opens;
// deleted when it closes.

#include <QTimer>
#include <QWidget>

#include <string>

class ClientContext;
class CardRow;
class ConnectionContext;
class QFrame;
class QLabel;
class QTableWidget;

class frmHistory : public QWidget
{
    Q_OBJECT
  public:
    // The menu item "Histori Game": shows the window (the open one if there is one), owned by
    // the table window, without blocking it.
    static frmHistory* openWindow(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);
    // The context's open window, if any.
    static frmHistory* of(ClientContext& ctx);

    // The first tick stops the timer and asks for the history.
    void Timer1_Timer();
    // "his": rows separated by "*", cells by ";".
    void OnHistory(const std::string& text);
    // Shows the cards and result of grid row `row` (from 1); 0 or less is ignored.
    void showRow(int row);

    QFrame* Frame2; // holds the grid; disabled while waiting
    QTableWidget* grid;
    QLabel* lblWait; // "Sedang proses" while waiting, then the result of the selected row
    CardRow* Frame1;
    QTimer Timer1;

  private:
    frmHistory(ClientContext& ctx, ConnectionContext& connection, QWidget* tableWindow);

    ClientContext& ctx_;
    ConnectionContext& connection_;
};
