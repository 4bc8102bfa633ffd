#pragma once
// The win transfer: a jackpot prize, the max-bet bonus, the full-house bonus and the hand's win
// are counted into the table credit one by one (TimerTransfer); at the end the server's figures
// apply.

#include <QObject>
#include <QTimer>

#include <cstdint>

class TableContext;
class TableGame;

class WinTransfer : public QObject
{
    Q_OBJECT
  public:
    WinTransfer(TableContext& ctx, TableGame& table);

    QTimer TimerTransfer; // 1 ms: the win count

    // The win is being counted into the credit.
    bool counting() const { return TimerTransfer.isActive(); }
    void stop() { TimerTransfer.stop(); }
    int TransferStep = 1;

    void TransferMoney();
    void TimerTransfer_Timer();
    void resetTransfer();
    // The hand's win: multiplier x bet total (x 2 when MURNI), or the gamble stake after a double-up.
    int32_t handWin() const;

  private:
    TableContext& ctx_;
    TableGame& table_;
};
