// Attract mode (the demo hand between rounds without credit), play mode, and the blink of
// the winning row with the jackpot highlight run.
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

namespace {
// Red joker, back, black joker, back, king of diamonds, king of spades, king of clubs.
constexpr int DemoCells[7] = {53, 54, 52, 54, 38, 12, 51};
} // namespace

void TableGame::enableDemo()
{
    TimerBlink.stop();
    s_.ResultState = 0;
    s_.ShowLastRound = false;
    s_.StepAnswered = {};
    s_.StepBet = {};
    s_.Step = 1;
    if (s_.JackpotPayMode && view_)
        view_->SetHighlightBarVisible(false);
    s_.MaxBetBonusDone = false;
    s_.PayingMaxBetBonus = false;
    s_.ShowHandPanel = false;
    s_.PureHand = false;
    DemoPhase = 0;
    DemoHold = 0;
    s_.RoundActive = false;
    if (view_) {
        view_->RedrawBoard(true);
        view_->ResetCardHolders();
        view_->SetJackpotPictureVisible(false);
    }
    s_.HighlightRow = 10;
    if (view_) {
        for (int i = 0; i < 7; ++i) {
            view_->SetCardPicture(i, DemoCells[i]);
            view_->SetCardBrightness(i, 0);
            view_->SetCardVisible(i, false);
        }
    }
    s_.PlayMode = false;
    TimerDemo.start();
}

void TableGame::TimerDemo_Timer()
{
    if (DemoPhase == 0) {
        if (view_) {
            for (int i = 0; i < 7; ++i)
                view_->SetCardVisible(i, false);
            view_->SetLogoVisible(true);
        }
        DemoHold = 0;
        s_.ShowHandPanel = false;
        if (view_)
            view_->RedrawBoard(false);
    } else if (DemoPhase >= 2 && DemoPhase <= 8) {
        s_.ShowHandPanel = true;
        if (view_) {
            view_->SetLogoVisible(false);
            view_->SetCardVisible(DemoPhase - 2, true);
            view_->RedrawBoard(false);
        }
    }
    if (DemoPhase == 1 && DemoHold < 2) {
        ++DemoHold;
        return;
    }
    DemoPhase = (DemoPhase + 1) % 9;
}

void TableGame::disableDemo()
{
    s_.ResultState = 0;
    if (s_.JackpotPayMode && view_)
        view_->SetHighlightBarVisible(false);
    s_.MaxBetBonusDone = false;
    s_.PayingMaxBetBonus = false;
    s_.RoundActive = false;
    if (view_)
        view_->SetJackpotPictureVisible(false);
    s_.JackpotPayMode = false;
    s_.HighlightRow = 10;
    TimerDemo.stop();
    TimerBlink.stop();
    s_.PlayMode = true;
    OpenAllCard = false;
    s_.LastRoundBet = s_.StepBet;
    s_.StepAnswered = {};
    s_.LastRoundSteps = s_.Step;
    s_.Step = 1;
    NextCardSlot = 0;
    s_.GambleEnded = false;
    s_.ShowHandPanel = false;
    s_.PureHand = false;
    if (view_) {
        view_->ResetCardHolders();
        for (int i = 0; i < 7; ++i)
            view_->SetCardVisible(i, false);
        view_->SetLogoVisible(true);
    }
    s_.ShowLastRound = true;
    s_.StepBet = {};
    if (view_)
        view_->RedrawBoard(true);
}

void TableGame::TimerBlink_Timer()
{
    if (!s_.JackpotHit) {
        BlinkOn = !BlinkOn;
        if (view_ && s_.HandCode >= 1 && s_.HandCode <= GameState::PayRows)
            view_->DrawPayRow(s_.HandCode, BlinkOn);
        return;
    }
    if (s_.HighlightRow == s_.HandCode && HighlightLapDone) {
        // The run ends on the player's row: the win moves to the row the server named.
        DrawJPHighLite();
        s_.JackpotHit = false;
        s_.JackpotPayMode = true;
        const size_t from = s_.HighlightRow;
        s_.HandCode = s_.JackpotTargetRow;
        s_.PayMultiplier[s_.HandCode] += s_.PayMultiplier[from];
        s_.WinCounter = s_.PayMultiplier[s_.HandCode] * s_.TotalBet();
        s_.PayMultiplier[from] = 0;
        return;
    }
    if (s_.HighlightRow == 11) {
        s_.HighlightRow = 10;
        if (view_)
            view_->SetHighlightBarVisible(true);
    } else {
        --s_.HighlightRow;
        if (s_.HighlightRow == 0) {
            s_.HighlightRow = 10;
            HighlightLapDone = true;
        }
    }
}

void TableGame::DrawJPHighLite()
{
    if (!view_)
        return;
    view_->RedrawBoard(false);
    const int row = s_.HighlightRow;
    if (row < 1 || row > GameState::PayRows)
        return;
    // The row under the bar pays nothing now.
    view_->DrawHighlightRow(row, s_.HandName[static_cast<size_t>(row)], row % 2 == 1 ? 3 : 2, 0, 2);
}
