#pragma once
// The table's round flow: the timers and members of the table window that the game rules
// use. Plain logic over the game state record; the window is reached through TableView.

#include <QObject>
#include <QTimer>

#include "proto/MessageText.h"
#include "table/AttractMode.h"
#include "table/Controls.h"
#include "table/CreditMoves.h"
#include "table/Gamble.h"
#include "table/Music.h"
#include "table/RunningText.h"
#include "table/WinTransfer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class TableContext;
class GameState;
class TableView;
struct Globals;

class TableGame : public QObject
{
    Q_OBJECT
  public:
    explicit TableGame(TableContext& ctx);
    ~TableGame() override;

    void setView(TableView* view) { view_ = view; }

    // Timers, with their given intervals; each tick is a public method.
    QTimer TimerWait;      // 100 ms: hands a scheduled deal to the dealing timer once the cards are in
    QTimer Timer_DrawCard; // dealing, 200 / 100 / 50 ms by the speed option
    QTimer TimerCek;       // 500 ms: the answer watchdog
    QTimer Timer_Temp;     // 400 ms: after the round
    QTimer TimerRedraw;    // 300 ms: board redraw

    // Window members used by the round flow.
    int tipe = 0;             // the step Draw_Card scheduled
    bool OpenAllCard = false; // the player asked to open all remaining cards
    int CardsToDeal = 0;
    int NextCardSlot = 0;
    std::array<int, 5> CardsPerStep{0, 3, 2, 1, 3};
    int IdleTicks = 0;

    // What the key map hands on: the keys of a pending win go to the double-up. The window
    // passes these to Controls::KeyDown (and sets relayout).
    Controls::Hooks KeyHooks{&Gamble::KeyDown, nullptr};

    // Attract mode and the blink of the winning row, with their timers (TimerDemo, TimerBlink).
    AttractMode attract;

    // Credit onto and off the table, with its wait limit timer (TimerCek2).
    CreditMoves credit;

    // Options (read from the settings file). The Option* members are the choices of the
    // options window: chat 0 automatic / 1 manual, pictures 0 standard / 1 sport, speed
    // 0 slow / 1 medium / 2 fast.
    int SpeedValue = 100;
    bool ChatAutoShow = true;
    bool MusicOn = true;
    bool OptionChatAuto = true;
    int OptionCardStyle = 0;
    int OptionSpeed = 1;

    // The running text of the announcements, with its timer (TimerMuter).
    RunningText announcements;

    // The song queue and its player, with its timer (TimerLagu).
    Music music;

    // Table start.
    void OnJoined();
    void startGame();
    void InitGameTable();

    // Round flow.
    void Draw_Card(int step);
    void Draw_Card_Real(int step, bool skipPrevBet);
    void ShowResultMarks();
    void EndRound();
    // Runs the event loop until the dealing timer has stopped (the replays of a resumed round).
    void waitForDealing();

    void TimerWait_Timer();
    void Timer_DrawCard_Timer();
    void TimerCek_Timer();
    void Timer_Temp_Timer();
    void TimerRedraw_Timer();

    // The win count into the table credit, with its timer (TimerTransfer).
    WinTransfer transfer;

    // Leaving.
    void LeaveAndHang(); // "Keluar": credit stays on the table, the program ends
    void LeaveTable();   // the close box: confirm, refuse with credit or an open round, else "m:"

    // The connection was found dead or the server faulty: end as a lost connection.
    void ConnectionLost();

    TableView* view() const { return view_; }

    // Every timer of the table stops (the program is ending).
    void stopTimers();

  private:
    void showDealtCard(int position);

    TableContext& ctx_;
    GameState& s_;
    Globals& g_;
    TableView* view_ = nullptr;
};

namespace Global {

// The betting rule: puts amount of credit on the current step (unless dealOnly) and opens a
// new round with "n:" when it is due.
void PlaceBet(TableContext& ctx, int amount, bool dealOnly);

} // namespace Global
