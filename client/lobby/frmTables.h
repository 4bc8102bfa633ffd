#pragma once
// The lobby window "Pilih meja": six room tabs over the table grid of the chosen room, the
// status bar and the buttons "Pilih" and "Batal".

#include "lobby/TableList.h"

#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class ClientContext;
class LobbyCellDelegate;
class LobbyGrid;
class QLabel;
class QPushButton;
class RoomTabBar;

class frmTables : public QWidget
{
    Q_OBJECT
  public:
    // Form_Load: builds the window, selects the tab of the current RoomValue and asks for its
    // list.
    explicit frmTables(ClientContext& ctx);
    ~frmTables() override;

    RoomTabBar* SSTab1;
    QWidget* Frame1;
    LobbyGrid* gridTable;
    QLabel* statusbar1;
    QWidget* Picture1;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QTimer Timer1; // one-shot deferral of the list request

    // Event handlers.
    void SSTab1_Click();
    void Timer1_Timer();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void gridTable_KeyEnter();
    void gridTable_DblClick();
    void gridTable_RightButton();

    // Rebuilds the grid from a list that has just arrived and returns to the list-shown state.
    void showList(const std::vector<lobby::ListedTable>& rows);

    // The table number in column 1 of the selected row, trimmed; empty when none is selected.
    std::string selectedTableNo() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void setStatus(const std::string& text);

    ClientContext& ctx_;
    LobbyCellDelegate* delegate_;
};
