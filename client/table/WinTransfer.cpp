// The win transfer: a jackpot prize, the max-bet bonus, the full-house bonus and the hand's
// win are counted into the table credit one by one; at the end the server's figures apply.
#include "table/WinTransfer.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <algorithm>
#include <cstdint>

WinTransfer::WinTransfer(TableContext& ctx, TableGame& table) : ctx_(ctx), table_(table)
{
    TimerTransfer.setInterval(1);
    // Each tick counts one step, so the timer's precision sets the pace of the count.
    TimerTransfer.setTimerType(Qt::PreciseTimer);
    connect(&TimerTransfer, &QTimer::timeout, this, &WinTransfer::TimerTransfer_Timer);
}

// The range test also protects the index into PayMultiplier. A multiplier of 5 on a total bet of
// 40 gives 200, or 400 for a pure hand; a finished gamble returns its stake and skips all this.
int32_t WinTransfer::handWin() const
{
    const GameState& s = ctx_.game;
    if (s.GambleEnded)
        return s.GambleStake;
    if (s.HandCode < 1 || s.HandCode > GameState::PayRows)
        return 0;
    const int32_t win = s.PayMultiplier[s.HandCode] * s.totalBet();
    return s.PureHand ? win * 2 : win;
}

// Chooses what is counted first. With PayingWin set, both prizes are passed over and the timer
// goes on to the hand's win; otherwise a full-house bonus replaces a jackpot amount loaded just
// before it.
void WinTransfer::TransferMoney()
{
    GameState& s = ctx_.game;
    TransferStep = 1;
    s.PayingJackpot = false;
    s.PayingFullHouseBonus = false;
    s.WinCounted = false;
    if (s.HandCode >= 1 && s.HandCode <= 4 && !s.JackpotHit) {
        s.WinCounter = s.Jackpot[s.HandCode];
        if (!s.PayingWin)
            s.PayingJackpot = true;
    }
    if (s.FullHouseBonus == '1' && !s.PayingWin) {
        s.PayingFullHouseBonus = true;
        s.WinCounter = s.FullHouseBonusAmount;
    }
    TimerTransfer.start();
    table_.round.startRedraw();
}

void WinTransfer::TimerTransfer_Timer()
{
    GameState& s = ctx_.game;
    Globals& g = ctx_.g;
    TableView* view = table_.view();
    if (!g.WinPending)
        return;
    // From 3 the counter goes 2, 1, 0 and adds three credits. At 0 it is set to -1, so the next
    // tick adds nothing and ends the phase.
    s.WinCounter -= TransferStep;
    if (s.WinCounter >= 0)
        g.TableCredit += TransferStep;

    const bool phaseRunning =
        s.PayingJackpot || s.PayingMaxBetBonus || s.PayingFullHouseBonus || s.WinCounted;
    if (s.WinCounter >= 0 && phaseRunning) {
        if (s.PayingJackpot) {
            // The row's jackpot figure shows what is left of the prize.
            if (s.HandCode >= 1 && s.HandCode <= 4) {
                // The stored figure is capped at 32767, while the drawn one gets the full
                // remainder.
                s.Jackpot[s.HandCode] = static_cast<int16_t>(std::min<int32_t>(s.WinCounter, INT16_MAX));
                if (view)
                    view->DrawJackpotFigure(s.HandCode, s.WinCounter);
            }
        } else if (s.PayingFullHouseBonus) {
            s.TotalBetX10 = s.WinCounter;
        }
        if (s.WinCounter <= 0)
            s.WinCounter = -1;
        return;
    }

    if (s.PayingJackpot) {
        s.PayingJackpot = false;
        table_.round.setRedrawInterval(TimerTransfer.interval());
        // At a total bet of 200, hands 1 to 3 add 2000 and hand 4 adds 1000, counted from the next
        // tick.
        if (s.totalBet() == 200) {
            s.PayingMaxBetBonus = true;
            s.WinCounter = s.HandCode <= 3 ? 2000 : 1000;
        }
        return;
    }
    if (s.PayingMaxBetBonus) {
        s.PayingMaxBetBonus = false;
        s.MaxBetBonusDone = true;
        table_.round.setRedrawInterval(100);
    }
    if (s.PayingFullHouseBonus)
        s.PayingFullHouseBonus = false;
    if (s.PayingWin) {
        // This is passed twice: first to load the hand's win, then, once that has been counted
        // down, to finish.
        if (s.WinCounted) {
            if (s.PureHand) {
                s.PureHand = false;
                s.RedrawAfterTransfer = true;
            }
            resetTransfer();
        } else {
            s.WinCounter = handWin();
            s.WinCounted = true;
        }
        return;
    }
    // A prize or bonus was paid first: the hand's win is collected now or waits for the player.
    TimerTransfer.stop();
    table_.round.stopRedraw();
    s.WinCounter = handWin();
    // A win of 5001 is collected at once, one of 5000 only for hands 1 to 3. Otherwise the timer
    // stays stopped with WinPending still set.
    if (s.WinCounter > 5000 || (s.HandCode >= 1 && s.HandCode <= 3)) {
        s.PayingWin = true;
        TransferMoney();
    }
    if (view)
        view->redrawBoard(false);
}

// Closes the transfer. The pending figures overwrite the counted credit, so the count itself never
// decides the final amount. The redraw for a pure hand or jackpot pay mode comes before the
// remaining fields are cleared.
void WinTransfer::resetTransfer()
{
    GameState& s = ctx_.game;
    Globals& g = ctx_.g;
    TableView* view = table_.view();
    s.ShowHandPanel = false;
    g.Balance = s.PendingBalance;
    g.TableCredit = s.PendingCredit;
    if (s.HandCode >= 1 && s.HandCode <= 4 && !s.JackpotPayMode)
        s.Jackpot[s.HandCode] = s.JackpotAfter;
    if (s.RedrawAfterTransfer || s.JackpotPayMode) {
        if (view)
            view->redrawBoard(false);
        s.RedrawAfterTransfer = false;
        if (s.JackpotPayMode)
            s.PayMultiplier = GameState::DefaultPayMultiplier;
    }
    s.GambleStake = 0;
    s.FullHouseBonus = '0';
    s.WinCounted = false;
    TimerTransfer.stop();
    table_.round.stopRedraw();
    table_.attract.stopBlink();
    g.WinPending = false;
    table_.round.startAfterRound();
    if (!s.JackpotPayMode && view)
        view->redrawBoard(true);
}
