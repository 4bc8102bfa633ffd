// The win transfer: a jackpot prize, the max-bet bonus, the full-house bonus and the hand's
// win are counted into the table credit one by one; at the end the server's figures apply.
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <algorithm>
#include <cstdint>

int32_t TableGame::HandWin() const
{
    if (s_.GambleEnded)
        return s_.GambleStake;
    if (s_.HandCode < 1 || s_.HandCode > GameState::PayRows)
        return 0;
    const int32_t win = s_.PayMultiplier[s_.HandCode] * s_.TotalBet();
    return s_.PureHand ? win * 2 : win;
}

void TableGame::TransferMoney()
{
    TransferStep = 1;
    s_.PayingJackpot = false;
    s_.PayingFullHouseBonus = false;
    s_.WinCounted = false;
    if (s_.HandCode >= 1 && s_.HandCode <= 4 && !s_.JackpotHit) {
        s_.WinCounter = s_.Jackpot[s_.HandCode];
        if (!s_.PayingWin)
            s_.PayingJackpot = true;
    }
    if (s_.FullHouseBonus == '1' && !s_.PayingWin) {
        s_.PayingFullHouseBonus = true;
        s_.WinCounter = s_.FullHouseBonusAmount;
    }
    TimerTransfer.start();
    TimerRedraw.start();
}

void TableGame::TimerTransfer_Timer()
{
    if (!g_.WinPending)
        return;
    s_.WinCounter -= TransferStep;
    if (s_.WinCounter >= 0)
        g_.TableCredit += TransferStep;

    const bool phaseRunning =
        s_.PayingJackpot || s_.PayingMaxBetBonus || s_.PayingFullHouseBonus || s_.WinCounted;
    if (s_.WinCounter >= 0 && phaseRunning) {
        if (s_.PayingJackpot) {
            // The row's jackpot figure shows what is left of the prize.
            if (s_.HandCode >= 1 && s_.HandCode <= 4) {
                s_.Jackpot[s_.HandCode] = static_cast<int16_t>(std::min<int32_t>(s_.WinCounter, INT16_MAX));
                if (view_)
                    view_->DrawJackpotFigure(s_.HandCode, s_.WinCounter);
            }
        } else if (s_.PayingFullHouseBonus) {
            s_.TotalBetX10 = s_.WinCounter;
        }
        if (s_.WinCounter <= 0)
            s_.WinCounter = -1;
        return;
    }

    if (s_.PayingJackpot) {
        s_.PayingJackpot = false;
        TimerRedraw.setInterval(TimerTransfer.interval());
        if (s_.TotalBet() == 200) {
            s_.PayingMaxBetBonus = true;
            s_.WinCounter = s_.HandCode <= 3 ? 2000 : 1000;
        }
        return;
    }
    if (s_.PayingMaxBetBonus) {
        s_.PayingMaxBetBonus = false;
        s_.MaxBetBonusDone = true;
        TimerRedraw.setInterval(100);
    }
    if (s_.PayingFullHouseBonus)
        s_.PayingFullHouseBonus = false;
    if (s_.PayingWin) {
        if (s_.WinCounted) {
            if (s_.PureHand) {
                s_.PureHand = false;
                s_.RedrawAfterTransfer = true;
            }
            resetTransfer();
        } else {
            s_.WinCounter = HandWin();
            s_.WinCounted = true;
        }
        return;
    }
    // A prize or bonus was paid first: the hand's win is collected now or waits for the player.
    TimerTransfer.stop();
    TimerRedraw.stop();
    s_.WinCounter = HandWin();
    if (s_.WinCounter > 5000 || (s_.HandCode >= 1 && s_.HandCode <= 3)) {
        s_.PayingWin = true;
        TransferMoney();
    }
    if (view_)
        view_->RedrawBoard(false);
}

void TableGame::resetTransfer()
{
    s_.ShowHandPanel = false;
    g_.Balance = s_.PendingBalance;
    g_.TableCredit = s_.PendingCredit;
    if (s_.HandCode >= 1 && s_.HandCode <= 4 && !s_.JackpotPayMode)
        s_.Jackpot[s_.HandCode] = s_.JackpotAfter;
    if (s_.RedrawAfterTransfer || s_.JackpotPayMode) {
        if (view_)
            view_->RedrawBoard(false);
        s_.RedrawAfterTransfer = false;
        if (s_.JackpotPayMode)
            s_.PayMultiplier = GameState::DefaultPayMultiplier;
    }
    s_.GambleStake = 0;
    s_.FullHouseBonus = '0';
    s_.WinCounted = false;
    TimerTransfer.stop();
    TimerRedraw.stop();
    TimerBlink.stop();
    g_.WinPending = false;
    Timer_Temp.start();
    if (!s_.JackpotPayMode && view_)
        view_->RedrawBoard(true);
}
