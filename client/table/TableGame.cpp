/*
 * Builds the table from its parts and takes it from a join to a ready start. onJoined calls
 * startGame, which calls InitGameTable, and that last step clears Resuming and Rejoining, so
 * whatever depends on these flags has to read them earlier.
 */
#include "table/TableGame.h"

#include "lobby/ShowTableList.h"
#include "net/Connection.h"
#include "net/ConnectionLoss.h"
#include "net/SendCommand.h"
#include "table/TableContext.h"
#include "table/TableView.h"

// The parts are built before ctx_, s_ and g_ are set, so their constructors may keep the reference
// to the table but must not call into it.
TableGame::TableGame(TableContext& ctx)
    : round(ctx, *this), attract(ctx, *this), credit(ctx, *this), announcements(ctx, *this),
      music(ctx, *this), transfer(ctx, *this), ctx_(ctx), s_(ctx.game), g_(ctx.g)
{}

TableGame::~TableGame() = default;

void TableGame::stopTimers()
{
    round.stop();
    credit.stop();
    transfer.stop();
    attract.stop();
    announcements.stop();
    music.stop();
}

void TableGame::onJoined()
{
    g_.Busy = false;
    if (view_)
        view_->setWindowEnabled(true);
    s_.CoinValue = std::to_string(g_.RoomValue);
    // The room value is the highest bet, up to 50: a room of 20 allows 20, a room of 100 allows
    // 50.
    s_.MaxBet = static_cast<int16_t>(std::min(g_.RoomValue, 50));
    if (s_.Rejoining) {
        startGame();
        s_.StepBet[1] = 0;
        s_.RoundActive = false;
    } else {
        Global::closeTableList(ctx_);
        startGame();
    }
    Global::setPlayMenuEnabled(ctx_, true);
}

void TableGame::startGame()
{
    // Read now, because InitGameTable clears the flag.
    const bool resumed = s_.Resuming;
    s_.AtTable = true;
    if (view_)
        view_->setUserLabelVisible(false);
    round.CardsPerStep = {0, 3, 2, 1, 3};
    round.setDealingInterval(SpeedValue);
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
        view_->redrawBoard(false);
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
    // A resumed round keeps its rank if that lies within 1 to 13; otherwise it starts at 1.
    if (!s_.Resuming || s_.FullHouseRank < 1 || s_.FullHouseRank > 13)
        s_.FullHouseRank = 1;
    s_.FullHouseBonus = '0';
    s_.Dealing = false;
    s_.resetPayTable();
    s_.Resuming = false;
    s_.Rejoining = false;
    s_.StepBet = {};
    s_.Step = 1;
}

// Reached from the watchdog and from a card dealt twice; both callers return right after it.
void TableGame::connectionLost()
{
    // One notice, then the end; nothing more goes out on the closed socket.
    ctx_.temp().Winsock1.close();
    Global::reportConnectionLost(ctx_);
}
