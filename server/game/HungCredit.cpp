// Credit hung on a table past its time: the round is ended as the player left it, the credit
// goes back to the balance, and the seat frees.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameLog.h"
#include "store/Db.h"
#include "store/Ledger.h"
#include "store/Processes.h"

#include <QtGlobal>

#include <algorithm>

namespace game {

void Game::settleHung(const store::Seat& hung)
{
    if (online_.count(hung.accountId) || store::onlineProcess(db_, hung.accountId))
        return; // back in the meantime, here or on another process
    const std::optional<store::Seat> seat = store::seatOf(db_, hung.accountId);
    const std::optional<store::Account> account = store::accountById(db_, hung.accountId);
    if (!seat || !seat->hungSince || !account)
        return;
    const int64_t now = clock_();
    std::optional<store::Round> round = store::latestRound(db_, hung.accountId);
    if (round && round->state == store::RoundState::Betting) {
        // Every remaining card is opened without another bet, as "e:" would.
        finishRound(*round, std::min(round->step + 1, 4), seat->credit, account->balance,
                    *store::loadTable(db_, round->tableNo), account->name);
    }
    if (round && round->state == store::RoundState::GambleOpen) {
        store::apply(db_,
                     {.accountId = round->accountId,
                      .kind = "STAKE_TAKEN",
                      .credit = round->stake,
                      .stake = -round->stake,
                      .tableNo = round->tableNo,
                      .roundId = round->id},
                     now);
        round->stake = 0;
        round->state = store::RoundState::Closed;
        store::updateRound(db_, *round);
    }
    if (round)
        settleCollected(*round);
    const int64_t credit = store::seatOf(db_, hung.accountId)->credit;
    // Up to the balance's ceiling; what does not fit stays on the seat.
    const int64_t d = rooms::creditDivisor(store::loadTable(db_, seat->tableNo)->room);
    const int64_t moved =
        std::min(credit, creditThatFits(store::accountById(db_, hung.accountId)->balance, d));
    if (moved > 0)
        store::apply(db_,
                     {.accountId = hung.accountId,
                      .kind = "HANG_RETURN",
                      .balance = moved,
                      .credit = -moved,
                      .tableNo = seat->tableNo},
                     now);
    if (moved < credit) {
        // The rest stays on the seat, hung again for a whole period: tried again only then.
        store::setHung(db_, hung.accountId, now);
        qCInfo(lcGame, "hung credit of %s: %lld coins stay on table %lld, the balance is at its ceiling",
               account->name.c_str(), static_cast<long long>(credit - moved),
               static_cast<long long>(seat->tableNo));
        return;
    }
    store::freeSeat(db_, seat->tableNo);
    qCInfo(lcGame, "hung credit of %s returned to the balance", account->name.c_str());
}

} // namespace game
