// Attract mode (the demo hand between rounds without credit), play mode, and the blink of
// the winning row with the jackpot highlight run.
#include "table/AttractMode.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

namespace {
// Red joker, back, black joker, back, king of diamonds, king of spades, king of clubs.
constexpr int DemoCells[7] = {53, 54, 52, 54, 38, 12, 51};
} // namespace

AttractMode::AttractMode(TableContext& ctx, TableGame& table) : ctx_(ctx), table_(table)
{
    TimerDemo.setInterval(500);
    connect(&TimerDemo, &QTimer::timeout, this, &AttractMode::TimerDemo_Timer);
    TimerBlink.setInterval(300);
    connect(&TimerBlink, &QTimer::timeout, this, &AttractMode::TimerBlink_Timer);
}

// Leaves play mode and restarts the cycle at phase 0. The seven pictures are loaded here and
// hidden; the timer only uncovers them. While PlayMode is false, Controls refuses bets, deals and
// rank changes.
void AttractMode::enableDemo()
{
    GameState& s = ctx_.game;
    TableView* view = table_.view();
    TimerBlink.stop();
    s.ResultState = 0;
    s.ShowLastRound = false;
    s.StepAnswered = {};
    s.StepBet = {};
    s.Step = 1;
    if (s.JackpotPayMode && view)
        view->setHighlightBarVisible(false);
    s.MaxBetBonusDone = false;
    s.PayingMaxBetBonus = false;
    s.ShowHandPanel = false;
    s.PureHand = false;
    DemoPhase = 0;
    DemoHold = 0;
    s.RoundActive = false;
    table_.gambleRow = {};
    if (view) {
        view->redrawBoard(true);
        view->ResetCardHolders();
        view->setJackpotPictureVisible(false);
    }
    s.HighlightRow = 10;
    if (view) {
        for (int i = 0; i < 7; ++i) {
            view->setCardPicture(i, DemoCells[i]);
            view->setCardBrightness(i, 0);
            view->setCardVisible(i, false);
        }
    }
    s.PlayMode = false;
    TimerDemo.start();
}

// One cycle takes 11 ticks, or 5.5 seconds: phase 0 hides the cards and shows the logo, phase 1
// lasts three ticks, and phases 2 to 8 uncover cards 0 to 6 one at a time.
void AttractMode::TimerDemo_Timer()
{
    GameState& s = ctx_.game;
    TableView* view = table_.view();
    if (DemoPhase == 0) {
        if (view) {
            for (int i = 0; i < 7; ++i)
                view->setCardVisible(i, false);
            view->setLogoVisible(true);
        }
        DemoHold = 0;
        s.ShowHandPanel = false;
        if (view)
            view->redrawBoard(false);
    } else if (DemoPhase >= 2 && DemoPhase <= 8) {
        s.ShowHandPanel = true;
        if (view) {
            view->setLogoVisible(false);
            view->setCardVisible(DemoPhase - 2, true);
            view->redrawBoard(false);
        }
    }
    // DemoHold goes from 0 to 2 while the phase stands still, and the third tick falls through.
    // Phase 0 sets it back for the next cycle.
    if (DemoPhase == 1 && DemoHold < 2) {
        ++DemoHold;
        return;
    }
    DemoPhase = (DemoPhase + 1) % 9;
}

void AttractMode::disableDemo()
{
    GameState& s = ctx_.game;
    TableView* view = table_.view();
    s.ResultState = 0;
    if (s.JackpotPayMode && view)
        view->setHighlightBarVisible(false);
    s.MaxBetBonusDone = false;
    s.PayingMaxBetBonus = false;
    s.RoundActive = false;
    if (view)
        view->setJackpotPictureVisible(false);
    s.JackpotPayMode = false;
    s.HighlightRow = 10;
    TimerDemo.stop();
    TimerBlink.stop();
    s.PlayMode = true;
    table_.round.OpenAllCard = false;
    // The bets and the step of the finished round must be copied before Step returns to 1 and
    // StepBet is cleared further down, or the record of the last round would be lost.
    s.LastRoundBet = s.StepBet;
    s.StepAnswered = {};
    s.LastRoundSteps = s.Step;
    s.Step = 1;
    table_.round.NextCardSlot = 0;
    s.GambleEnded = false;
    s.ShowHandPanel = false;
    s.PureHand = false;
    table_.gambleRow = {};
    if (view) {
        view->ResetCardHolders();
        for (int i = 0; i < 7; ++i)
            view->setCardVisible(i, false);
        view->setLogoVisible(true);
    }
    s.ShowLastRound = true;
    s.StepBet = {};
    if (view)
        view->redrawBoard(true);
}

// JackpotHit chooses between two jobs: without it the row of HandCode is drawn on and off, with it
// HighlightRow steps down the rows. A run from 11 spends one tick on showing the bar, then goes
// from 10 to 1 and wraps to 10. It may end only after that lap: with HandCode 7 it passes 7 once
// and ends on the tick after reaching it again.
void AttractMode::TimerBlink_Timer()
{
    GameState& s = ctx_.game;
    TableView* view = table_.view();
    if (!s.JackpotHit) {
        BlinkOn = !BlinkOn;
        if (view && s.HandCode >= 1 && s.HandCode <= GameState::PayRows)
            view->DrawPayRow(s.HandCode, BlinkOn);
        return;
    }
    if (s.HighlightRow == s.HandCode && HighlightLapDone) {
        // The run ends on the player's row: the win moves to the row the server named.
        DrawJPHighLite();
        // With JackpotHit off, later ticks blink the new row, and Controls can collect the win.
        s.JackpotHit = false;
        s.JackpotPayMode = true;
        // The old row is kept because HandCode is overwritten next. If it pays 5 and the target
        // row 20, the target then pays 25, and a total bet of 200 makes WinCounter 5000.
        const size_t from = s.HighlightRow;
        s.HandCode = s.JackpotTargetRow;
        s.PayMultiplier[s.HandCode] += s.PayMultiplier[from];
        s.WinCounter = s.PayMultiplier[s.HandCode] * s.totalBet();
        s.PayMultiplier[from] = 0;
        return;
    }
    if (s.HighlightRow == 11) {
        s.HighlightRow = 10;
        if (view)
            view->setHighlightBarVisible(true);
    } else {
        --s.HighlightRow;
        if (s.HighlightRow == 0) {
            s.HighlightRow = 10;
            HighlightLapDone = true;
        }
    }
}

void AttractMode::DrawJPHighLite()
{
    GameState& s = ctx_.game;
    TableView* view = table_.view();
    if (!view)
        return;
    // The whole board is painted first and the row goes over it. A row outside 1 to PayRows leaves
    // just the board, which also keeps the HandName index in range.
    view->redrawBoard(false);
    const int row = s.HighlightRow;
    if (row < 1 || row > GameState::PayRows)
        return;
    // The row under the bar pays nothing now.
    view->drawHighlightRow(row, s.HandName[static_cast<size_t>(row)], row % 2 == 1 ? 3 : 2, 0, 2);
}
