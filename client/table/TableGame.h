#pragma once
// The table: its parts (the round, attract mode, credit moves, announcements, music, the win
// transfer), each with its own timers and state, the options, the table start and leaving.
// Plain logic over the game state record; the window is reached through TableView.

#include <QObject>

#include "proto/MessageText.h"
#include "table/AttractMode.h"
#include "table/Controls.h"
#include "table/CreditMoves.h"
#include "table/Gamble.h"
#include "table/GambleRow.h"
#include "table/Music.h"
#include "table/RoundFlow.h"
#include "table/RunningText.h"
#include "table/WinTransfer.h"

#include <string>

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

    // The round: step requests, dealing, the watchdog, the end and the pause after it.
    RoundFlow round;

    // What the key map hands on: the keys of a pending win go to the double-up. The window
    // passes these to Controls::keyDown (and sets relayout).
    Controls::Hooks KeyHooks{&Gamble::keyDown, nullptr};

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
    void onJoined();
    void startGame();
    void InitGameTable();

    // The win count into the table credit, with its timer (TimerTransfer).
    WinTransfer transfer;

    // The double-up row while it is on the window (until the card holders go back).
    GambleRow::Shown gambleRow;

    // Leaving.
    void leaveAndHang(); // "Keluar": credit stays on the table, the program ends
    void leaveTable();   // the close box: confirm, refuse with credit or an open round, else "m:"

    // The connection was found dead or the server faulty: end as a lost connection.
    void connectionLost();

    TableView* view() const { return view_; }

    // Every timer of the table stops (the program is ending).
    void stopTimers();

  private:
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
