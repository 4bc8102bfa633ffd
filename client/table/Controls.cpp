/*
 * Turns keys and clicks at the table into bets, deals, rank changes, credit moves and the payout
 * of a win. keyDown and mouseUp first ask whether the window and the game take input, then branch
 * on WinPending, so the same key can deal in one state and collect in the other. After a draw Busy
 * is set, and inputAllowed refuses game input until that flag is cleared. The named actions do not
 * ask inputAllowed themselves, so a direct caller has to.
 */
#include "table/Controls.h"

#include "net/Connection.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <initializer_list>

namespace Controls {

namespace {

// Asking has a side effect: a visible chat window also disables the table window. Without a table
// window the answer is true.
bool windowTakesInput(TableContext& ctx)
{
    if (ctx.chatWindow && ctx.chatWindow->isVisible()) {
        if (ctx.tableWindow)
            ctx.tableWindow->setEnabled(false);
        return false;
    }
    return !ctx.tableWindow || ctx.tableWindow->isEnabled();
}

void redraw(TableContext& ctx)
{
    if (TableView* v = ctx.table().view())
        v->redrawBoard(false);
}

// Step 1 is full at exactly MaxBet. Steps 2 to 4 must reach the bet of the step before, so after
// 100 at step 1, step 2 is full from 100 up. Other steps are never full.
bool stepFull(const GameState& s)
{
    if (s.Step == 1)
        return s.StepBet[1] == s.MaxBet;
    if (s.Step >= 2 && s.Step <= 4)
        return s.StepBet[s.Step] >= s.StepBet[s.Step - 1u];
    return false;
}

void cancelCredit(TableContext& ctx)
{
    ctx.table().credit.CancelCredit();
    const GameState& s = ctx.game;
    // The demo starts only when no credit is left and no round is open; a player who has staked
    // the last credit stays in play mode.
    if (s.PlayMode && !s.RoundActive && ctx.g.TableCredit == 0)
        ctx.table().attract.enableDemo();
}

bool transferRunning(TableContext& ctx)
{
    return ctx.table().transfer.counting();
}

} // namespace

bool inputAllowed(TableContext& ctx)
{
    const GameState& s = ctx.game;
    return s.AtTable && !ctx.g.Busy && !ctx.table().round.afterRound() && ctx.hasTemp() &&
           ctx.temp().Timer_HB.isActive();
}

void Bet(TableContext& ctx, int amount)
{
    GameState& s = ctx.game;
    if (!s.PlayMode || ctx.table().round.OpenAllCard || s.Step >= 5)
        return;
    Global::PlaceBet(ctx, amount, false);
    // s refers to the live state, so this judges the bet as PlaceBet left it. A step still short
    // of its full bet draws no card.
    if (stepFull(s)) {
        ctx.table().round.Draw_Card(s.Step);
        ctx.g.Busy = true;
    }
}

void deal(TableContext& ctx, bool minimumAtEveryStep)
{
    GameState& s = ctx.game;
    TableGame& t = ctx.table();
    if (!s.PlayMode || t.round.OpenAllCard || !s.RoundActive)
        return;
    // The minimum is measured on the bet of step 1: coin "20" needs 20, coins from 50 up need 50,
    // others have none. With no credit left the check is skipped, as the player has nothing to
    // add.
    if ((s.Step == 1 || minimumAtEveryStep) && ctx.g.TableCredit != 0) {
        const int coin = msg::ValInt(s.CoinValue);
        if ((s.CoinValue == "20" && s.StepBet[1] < 20) || (coin >= 50 && s.StepBet[1] < 50))
            return;
    }
    const size_t step = s.Step >= 1 && s.Step <= 4 ? s.Step : 4;
    if (s.StepBet[step] > 0) {
        Global::PlaceBet(ctx, s.StepBet[step], true);
    } else {
        // With nothing staked at this step the hand is opened without a further bet. The flag
        // makes Bet, deal and the rank actions return early until disableDemo clears it.
        t.round.OpenAllCard = true;
        s.ShowHandPanel = true;
    }
    t.round.Draw_Card(s.Step);
    ctx.g.Busy = true;
}

void rankUp(TableContext& ctx)
{
    GameState& s = ctx.game;
    if (!s.PlayMode || ctx.table().round.OpenAllCard || s.RoundActive)
        return;
    // The ranks form a ring: 13 goes on to 1, and rankDown takes 1 back to 13. An active round
    // locks the rank.
    s.FullHouseRank = static_cast<uint8_t>(s.FullHouseRank >= 13 ? 1 : s.FullHouseRank + 1);
    redraw(ctx);
}

void rankDown(TableContext& ctx)
{
    GameState& s = ctx.game;
    if (!s.PlayMode || ctx.table().round.OpenAllCard || s.RoundActive)
        return;
    s.FullHouseRank = static_cast<uint8_t>(s.FullHouseRank <= 1 ? 13 : s.FullHouseRank - 1);
    redraw(ctx);
}

void collect(TableContext& ctx)
{
    ctx.game.PayingWin = true;
    ctx.table().transfer.TransferMoney();
}

void skipCount(TableContext& ctx)
{
    if (!ctx.game.WinCounted)
        return;
    ctx.game.WinCounter = 0;
    ctx.table().transfer.resetTransfer();
}

void keyDown(TableContext& ctx, int key, const Hooks& hooks)
{
    if (!windowTakesInput(ctx))
        return;
    // F4 and F7 come before inputAllowed, so they work while a draw is busy or away from the
    // table, but not behind a visible chat window.
    if (key == vk::F4) {
        ctx.endProgram();
        return;
    }
    if (key == vk::F7) {
        ctx.ShowScrollStrip = !ctx.ShowScrollStrip;
        if (hooks.relayout)
            hooks.relayout(ctx);
        if (ctx.table().attract.demoRunning())
            ctx.table().attract.enableDemo();
        redraw(ctx);
        return;
    }
    if (!inputAllowed(ctx))
        return;
    GameState& s = ctx.game;
    TableGame& t = ctx.table();
    if (!ctx.g.WinPending) {
        if (keyIn(key, {vk::Add, vk::Equals}))
            t.credit.AddCredit();
        else if (keyIn(key, {vk::Subtract, vk::Minus}))
            cancelCredit(ctx);
        else if (keyIn(key, {vk::B, vk::Numpad1, vk::Key1}))
            Bet(ctx, s.MaxBet);
        else if (keyIn(key, {vk::N, vk::Insert, vk::Numpad0, vk::Key0}))
            Bet(ctx, 50);
        else if (keyIn(key, {vk::V, vk::Multiply, vk::Up}))
            rankUp(ctx);
        else if (keyIn(key, {vk::X, vk::Divide, vk::Down}))
            rankDown(ctx);
        else if (keyIn(key, {vk::Space, vk::Period, vk::Decimal, vk::Delete}))
            deal(ctx, false);
        return;
    }
    // A win is pending.
    const bool collectKey = keyIn(key, {vk::Enter, vk::Z, vk::Space, vk::M});
    // This comes before the hook, so a collect key pressed during a count or a jackpot run never
    // reaches the double-up.
    if (collectKey && (transferRunning(ctx) || s.JackpotHit)) {
        skipCount(ctx);
        return;
    }
    if (hooks.gambleKey && hooks.gambleKey(ctx, key))
        return;
    // The transfer and the jackpot are asked about again because the hook has run in between. A
    // gamble in progress can be collected only once it is won.
    if (collectKey && !transferRunning(ctx) && !s.JackpotHit && (!s.GambleActive || s.GambleWon))
        collect(ctx);
}

void mouseUp(TableContext& ctx, Place place, Button button)
{
    if (!windowTakesInput(ctx) || !inputAllowed(ctx))
        return;
    GameState& s = ctx.game;
    if (place == Place::Logo) {
        if (button == Button::Left) {
            Bet(ctx, s.MaxBet);
            // At step 1 a bet cut short by the credit is dealt as well.
            if (s.Step == 1 && s.StepBet[1] < s.MaxBet && ctx.g.TableCredit == 0 && s.RoundActive &&
                !ctx.g.Busy) {
                // With MaxBet 200 and a last credit of 120, Bet finds the step short and draws
                // nothing, so the draw happens here. The Busy test above prevents a second draw.
                ctx.table().round.Draw_Card(s.Step);
                ctx.g.Busy = true;
            }
        } else {
            deal(ctx, true);
        }
        return;
    }
    if (s.GambleActive)
        return;
    if (!ctx.g.WinPending) {
        if (place == Place::CreditArea) {
            if (button == Button::Left)
                ctx.table().credit.AddCredit();
            else
                cancelCredit(ctx);
            return;
        }
        if (place == Place::RankArea) {
            if (button == Button::Left)
                rankUp(ctx);
            else
                rankDown(ctx);
            return;
        }
    }
    // With a win pending, clicks on the credit and rank areas pass over the block above and are
    // dropped here.
    if (place != Place::CardBand)
        return;
    if (ctx.g.WinPending) {
        if (button != Button::Left)
            return;
        if (transferRunning(ctx) || s.JackpotHit)
            skipCount(ctx);
        else
            collect(ctx);
        return;
    }
    if (button == Button::Left)
        Bet(ctx, s.MaxBet);
    else
        deal(ctx, false);
}

} // namespace Controls
