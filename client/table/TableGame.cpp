#include "table/TableGame.h"

#include "lobby/ShowTableList.h"
#include "net/Connection.h"
#include "net/ConnectionLoss.h"
#include "net/SendCommand.h"
#include "table/TableContext.h"
#include "table/TableView.h"

TableGame::TableGame(TableContext& ctx)
    : attract(ctx, *this), credit(ctx, *this), announcements(ctx, *this), music(ctx, *this),
      transfer(ctx, *this), ctx_(ctx), s_(ctx.game), g_(ctx.g)
{
    struct TimerSetup
    {
        QTimer* timer;
        int interval;
        void (TableGame::*tick)();
    };
    const TimerSetup timers[] = {
        {&TimerWait, 100, &TableGame::TimerWait_Timer},
        {&Timer_DrawCard, 100, &TableGame::Timer_DrawCard_Timer},
        {&TimerCek, 500, &TableGame::TimerCek_Timer},
        {&Timer_Temp, 400, &TableGame::Timer_Temp_Timer},
        {&TimerRedraw, 300, &TableGame::TimerRedraw_Timer},
    };
    for (const TimerSetup& t : timers) {
        t.timer->setInterval(t.interval);
        connect(t.timer, &QTimer::timeout, this, t.tick);
    }
}

TableGame::~TableGame() = default;

void TableGame::stopTimers()
{
    for (QTimer* t : {&TimerWait, &Timer_DrawCard, &TimerCek, &Timer_Temp, &TimerRedraw, &credit.TimerCek2,
                      &transfer.TimerTransfer, &attract.TimerDemo, &attract.TimerBlink,
                      &announcements.TimerMuter, &music.TimerLagu})
        t->stop();
}

void TableGame::OnJoined()
{
    g_.Busy = false;
    if (view_)
        view_->SetWindowEnabled(true);
    s_.CoinValue = std::to_string(g_.RoomValue);
    s_.MaxBet = static_cast<int16_t>(std::min(g_.RoomValue, 50));
    if (s_.Rejoining) {
        startGame();
        s_.StepBet[1] = 0;
        s_.RoundActive = false;
    } else {
        Global::CloseTableList(ctx_);
        startGame();
    }
    Global::SetPlayMenuEnabled(ctx_, true);
}

void TableGame::startGame()
{
    const bool resumed = s_.Resuming;
    s_.AtTable = true;
    if (view_)
        view_->SetUserLabelVisible(false);
    CardsPerStep = {0, 3, 2, 1, 3};
    Timer_DrawCard.setInterval(SpeedValue);
    s_.CardStyle = OptionCardStyle == 0 ? 0 : 1;
    ChatAutoShow = OptionChatAuto;
    InitGameTable();
    s_.RoundActive = false;
    if (g_.TableCredit > 0)
        attract.disableDemo();
    else
        attract.enableDemo();
    if (resumed)
        s_.ShowLastRound = false;
    if (view_)
        view_->RedrawBoard(false);
}

void TableGame::InitGameTable()
{
    if (!s_.Resuming && !s_.Rejoining) {
        const auto row = static_cast<size_t>(g_.JoiningTableRow);
        if (row >= 1 && row < g_.TableList.size()) {
            const TableEntry& e = g_.TableList[row];
            g_.CurrentTableNo = msg::ValInt(e.TableNo);
            s_.Jackpot = {0, e.Royal, e.FiveKind, e.StrFlush, e.FourKind};
        }
    }
    s_.IdleDelayTicks = 1;
    if (!s_.Resuming || s_.FullHouseRank < 1 || s_.FullHouseRank > 13)
        s_.FullHouseRank = 1;
    s_.FullHouseBonus = '0';
    s_.Dealing = false;
    s_.ResetPayTable();
    s_.Resuming = false;
    s_.Rejoining = false;
    s_.StepBet = {};
    s_.Step = 1;
}

void TableGame::ConnectionLost()
{
    // One notice, then the end; nothing more goes out on the closed socket.
    ctx_.temp().Winsock1.close();
    Global::reportConnectionLost(ctx_);
}
