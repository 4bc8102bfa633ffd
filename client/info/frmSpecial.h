#pragma once
// The special-hands window "History": the special hands of one table in a list and, for the
// selected one, its table, time, kind, player, score and bet with its seven cards. The lobby is
// disabled while it is open; the window is deleted when it closes.

#include "info/SpecialLabels.h"
#include "model/TableEntry.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class CardRow;
class QLabel;
class QListWidget;

class frmSpecial : public QWidget
{
    Q_OBJECT
  public:
    // Shows the records (entry 0 unused, as the lobby keeps them) of table tableNo, centred
    // over the lobby window and owned by it; an open window of the same lobby takes the new list.
    static frmSpecial* showHands(const std::vector<SpecialHand>& hands, const std::string& tableNo,
                                 QWidget* lobbyWindow);

    // Shows record ListIndex + 1.
    void List1_Click();

    QListWidget* List1;
    CardRow* Frame1;
    QLabel* lblTable;
    QLabel* lblPlayer;
    QLabel* lblTime;
    QLabel* lblType;
    QLabel* lblScore;
    QLabel* lblBet;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    explicit frmSpecial(QWidget* lobbyWindow);
    void fill(const std::vector<SpecialHand>& hands, const std::string& tableNo);
    void showLabels(const special::Labels& l);

    QPointer<QWidget> lobby_;
    std::vector<SpecialHand> hands_;
    std::string tableNo_;
};
