// Credit onto and off the table, the answers "h" and "w", leaving the table and "wg".
#include "table/CreditMoves.h"
#include "net/Connection.h"
#include "net/HandlerRegistry.h"
#include "net/SendCommand.h"
#include "proto/Messages.h"
#include "startup/MsgBoxKu.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <QEventLoop>

// Sets up the limit timer without starting it; AddCredit and CancelCredit start it for their own
// wait and stop it afterwards.
CreditMoves::CreditMoves(TableContext& ctx, TableGame& table) : ctx_(ctx), table_(table)
{
    TimerCek2.setInterval(500);
    connect(&TimerCek2, &QTimer::timeout, this, &CreditMoves::TimerCek2_Timer);
}

// Takes the flag by reference because a message handler sets it while the nested loop runs; a copy
// would never change and each wait would last until the limit. The flag is polled every 5 ms, and
// whoever calls must clear it and CreditWaitExpired first.
void CreditMoves::waitFor(const bool& flag)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (flag || CreditWaitExpired || ctx_.programEnded())
            loop.quit();
    });
    check.start();
    // Tested once more before the loop starts, so an answer already here or a program already
    // ending costs no wait.
    if (!flag && !CreditWaitExpired && !ctx_.programEnded())
        loop.exec();
}

void CreditMoves::AddCredit()
{
    GameState& s = ctx_.game;
    Globals& g = ctx_.g;
    const int d = msg::RoundToInt(Global::CreditDivisor(s.CoinValue));
    const int b = d * 100;
    if (g.Busy || g.Balance <= 0 || g.TableCredit + 100 > 100000 || (d > 1 && g.Balance < b))
        return;
    TimerCek2.start();
    g.Busy = true;
    CreditAdded = false;
    CreditWaitExpired = false;
    CreditWaitTicks = 0;
    Global::SendCommand(ctx_, msg::compose(msg::CreditIn{}));
    waitFor(CreditAdded);
    TimerCek2.stop();
    TableView* view = table_.view();
    if (view)
        view->setGamePointer(true);
    g.Busy = false;
    if ((!s.PlayMode && !CreditWaitExpired) || (g.TableCredit > 0 && s.StepBet[1] == 0))
        table_.attract.disableDemo();
    if (view)
        view->redrawBoard(false);
}

bool CreditMoves::CancelCredit()
{
    const GameState& s = ctx_.game;
    Globals& g = ctx_.g;
    if (g.TableCredit <= 0)
        return true;
    if (s.RoundActive)
        return false;
    g.Busy = true;
    TimerCek2.start();
    CreditRemoved = false;
    CreditWaitExpired = false;
    CreditWaitTicks = 0;
    Global::SendCommand(ctx_, msg::compose(msg::CreditOut{.betCeiling = s.MaxBet}));
    waitFor(CreditRemoved);
    TimerCek2.stop();
    if (TableView* view = table_.view())
        view->setGamePointer(true);
    g.Busy = false;
    return g.TableCredit == 0;
}

void CreditMoves::TimerCek2_Timer()
{
    if (CreditWaitTicks < 6) {
        ++CreditWaitTicks;
        return;
    }
    // Reached on the seventh tick, 7 * 500 = 3500 ms after the start; waitFor sees it at its next
    // check.
    CreditWaitExpired = true;
    CreditWaitTicks = 0;
}

void TableGame::leaveAndHang()
{
    if (ctx_.closeMusicPlayer)
        ctx_.closeMusicPlayer();
    ctx_.endProgram();
}

void TableGame::leaveTable()
{
    if (MsgBoxKu::ShowBox(ctx_, "Apakah Anda yakin ingin menutup program ini ?", MsgBoxKu::QuestionYesNo,
                          "Konfirmasi") != MsgBoxKu::ResultYes)
        return;
    if (g_.TableCredit > 0) {
        MsgBoxKu::ShowBox(ctx_, "Credit masih ada, cancel credit terlebih dahulu", MsgBoxKu::Critical,
                          "Error");
        return;
    }
    if (s_.RoundActive) {
        MsgBoxKu::ShowBox(ctx_, "Logout tidak diperbolehkan, buka semua kartu terlebih dahulu",
                          MsgBoxKu::Critical, "Error");
        return;
    }
    g_.Busy = true;
    credit.CancelCredit();
    Global::SendCommand(ctx_,
                        msg::compose(msg::LeaveTable{.tableNo = g_.CurrentTableNo, .user = g_.UserName}));
    if (view_)
        view_->setGamePointer(true);
    g_.Busy = false;
}

namespace MessageHandler {

void OnCreditAdded(TableContext& ctx, const msg::CreditAdded& m)
{
    GameState& s = ctx.game;
    s.PendingCredit = msg::RoundToInt(m.credit.val() / Global::CreditDivisor(s.CoinValue));
    s.PendingBalance = m.balance.valInt();
    ctx.g.Balance = s.PendingBalance;
    ctx.g.TableCredit = s.PendingCredit;
    ctx.table().credit.CreditAdded = true;
}
const Handles<&OnCreditAdded> creditAdded;

void OnCreditRemoved(TableContext& ctx, const msg::CreditRemoved& m)
{
    GameState& s = ctx.game;
    ctx.g.Balance = m.balance.valInt();
    ctx.g.TableCredit = m.credit.valInt();
    s.StepBet = {};
    s.Step = 1;
    if (TableView* v = ctx.table().view())
        v->redrawBoard(false);
    ctx.table().credit.CreditRemoved = true;
}
const Handles<&OnCreditRemoved> creditRemoved;

void OnHangTimeout(TableContext& ctx, const msg::HangTimeout&)
{
    if (ctx.tableWindow)
        ctx.tableWindow->setEnabled(true);
    ctx.g.ConnectionClosing = true;
    ctx.temp().Timer_HB.stop();
    Global::SendCommand(ctx, msg::compose(msg::HangLeave{.user = ctx.g.UserName}));
    MsgBoxKu::ShowBox(ctx, "Gantung coin lewat batas waktu yang ditentukan", MsgBoxKu::Information,
                      "Gantung Coin");
    ctx.endProgram();
}
const Handles<&OnHangTimeout> hangTimeout;

} // namespace MessageHandler
