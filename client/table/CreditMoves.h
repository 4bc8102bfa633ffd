#pragma once
// Credit onto and off the table: each move sends its request and waits for the answer ("h",
// "w") by running the event loop, at most about 3.5 s (TimerCek2 ticks six times first).

#include <QObject>
#include <QTimer>

class TableContext;
class TableGame;

class CreditMoves : public QObject
{
    Q_OBJECT
  public:
    CreditMoves(TableContext& ctx, TableGame& table);

    QTimer TimerCek2; // 500 ms: the credit move wait limit

    void stop() { TimerCek2.stop(); }

    bool CreditAdded = false;   // the answer "h" came
    bool CreditRemoved = false; // the answer "w" came
    bool CreditWaitExpired = false;
    int CreditWaitTicks = 0;

    // Puts 100 credits (in the room's coins) on the table when the balance allows.
    void AddCredit();
    // Takes the table credit back; false while a round runs or when credit is left.
    bool CancelCredit();
    void TimerCek2_Timer();

  private:
    // Runs the event loop (socket, timers, input) until the flag, the wait limit or the end.
    void waitFor(const bool& flag);

    TableContext& ctx_;
    TableGame& table_;
};
