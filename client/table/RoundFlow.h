#pragma once
// A round: the step requests, the dealing of the cards, the answer watchdog, the end of the
// round and the pause after it (TimerWait, Timer_DrawCard, TimerCek, Timer_Temp, TimerRedraw).

#include <QObject>
#include <QTimer>

#include <array>

class GameState;
class TableContext;
class TableGame;
class TableView;
struct Globals;

class RoundFlow : public QObject
{
    Q_OBJECT
  public:
    RoundFlow(TableContext& ctx, TableGame& table);

    // Timers, with their given intervals; each tick is a public method.
    QTimer TimerWait;      // 100 ms: hands a scheduled deal to the dealing timer once the cards are in
    QTimer Timer_DrawCard; // dealing, 200 / 100 / 50 ms by the speed option
    QTimer TimerCek;       // 500 ms: the answer watchdog
    QTimer Timer_Temp;     // 400 ms: after the round
    QTimer TimerRedraw;    // 300 ms: board redraw

    // What the other parts of the table do with the round's timers.
    void startRedraw() { TimerRedraw.start(); }
    void stopRedraw() { TimerRedraw.stop(); }
    void setRedrawInterval(int ms) { TimerRedraw.setInterval(ms); }
    void startAfterRound() { Timer_Temp.start(); }
    bool afterRound() const { return Timer_Temp.isActive(); }
    int dealingInterval() const { return Timer_DrawCard.interval(); }
    void setDealingInterval(int ms) { Timer_DrawCard.setInterval(ms); }
    // Every timer of the round stops (the program's end).
    void stop();

    int tipe = 0;             // the step Draw_Card scheduled
    bool OpenAllCard = false; // the player asked to open all remaining cards
    int CardsToDeal = 0;
    int NextCardSlot = 0;
    std::array<int, 5> CardsPerStep{0, 3, 2, 1, 3};
    int IdleTicks = 0;

    void Draw_Card(int step);
    void Draw_Card_Real(int step, bool skipPrevBet);
    void ShowResultMarks();
    void endRound();
    // Runs the event loop until the dealing timer has stopped (the replays of a resumed round).
    void waitForDealing();

    void TimerWait_Timer();
    void Timer_DrawCard_Timer();
    void TimerCek_Timer();
    void Timer_Temp_Timer();
    void TimerRedraw_Timer();

  private:
    void showDealtCard(int position);
    TableView* view() const;

    TableContext& ctx_;
    GameState& s_;
    Globals& g_;
    TableGame& table_;
};
