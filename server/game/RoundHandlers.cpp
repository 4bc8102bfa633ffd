// A round: "n:" opens it and deals step 1, "d:" bets and deals the next step, "e:" (or "d:4")
// ends it with the result. Repeats of the step last answered get the same answer again.
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Jackpot.h"
#include "game/Marks.h"
#include "game/Messages.h"
#include "game/Payout.h"
#include "game/SeedChains.h"
#include "game/Settle.h"
#include "hand/BestHand.h"
#include "proto/Messages.h"
#include "store/Books.h"
#include "store/Db.h"
#include "store/Ledger.h"

namespace game {

namespace {

// Gives feed and settle a copy to work on; a change reaches the database only after storeFigures
// and saveTable.
JackpotFigures figuresOf(const store::TableState& t)
{
    return {t.jackpot, t.carryRoyal, t.carryOther};
}

void storeFigures(store::TableState& t, const JackpotFigures& j)
{
    t.jackpot = j.figure;
    t.carryRoyal = j.carryRoyal;
    t.carryOther = j.carryOther;
}

} // namespace

bool Game::settleCollected(store::Round& round, store::Seat* seat)
{
    using S = store::RoundState;
    if (round.state == S::Betting || round.state == S::GambleOpen)
        return false;
    if (round.state == S::GambleWon && round.stake > 0) {
        store::applyLater(db_,
                          {.accountId = round.accountId,
                           .kind = "STAKE_TAKEN",
                           .credit = round.stake,
                           .stake = -round.stake,
                           .tableNo = round.tableNo,
                           .roundId = round.id},
                          clock_());
        if (seat)
            seat->credit += round.stake;
    }
    if (round.state != S::Closed) {
        round.state = S::Closed;
        round.stake = 0;
        store::updateRound(db_, round);
    }
    return true;
}

void Game::onNewRound(Context& c)
{
    const int64_t accountId = c.session.accountId;
    std::optional<store::Seat> seat = store::seatOf(db_, accountId);
    const std::optional<int64_t> rank = msg::read<msg::NewRound>(c.message).rank.whole(1, 13);
    if (!seat || !rank)
        return; // the client always names a full-house rank, ace 1 to king 13
    std::optional<store::Round> last = store::latestRound(db_, accountId);
    if (last && last->state == store::RoundState::Betting && last->step == 1) {
        send(c.id, last->answer); // the watchdog's repeat
        return;
    }
    if (last && last->open() && !settleCollected(*last, &*seat))
        return; // a step or a guess is due, not a new round
    std::optional<store::TableState> table = store::loadTable(db_, seat->tableNo);
    const rooms::Room* room = rooms::roomByValue(table->room);
    const int64_t d = rooms::creditDivisor(table->room);
    const int bet = static_cast<int>(std::min<int64_t>(room->maxBet, seat->credit / d));
    if (bet <= 0)
        return; // nothing to bet: the client only opens a round with credit on the table

    store::Round r;
    r.accountId = accountId;
    r.tableNo = seat->tableNo;
    r.room = table->room;
    r.state = store::RoundState::Betting;
    r.step = 1;
    const TakenSeed seed = dealer_.keepsDealtCards() ? TakenSeed{} : takeSeed(db_, seat->tableNo, c.now);
    r.cards = deal(seed.seed, dealer_);
    if (seed.chainId) {
        r.chainId = seed.chainId;
        r.chainIndex = seed.index;
        r.seed = hexOf(seed.seed);
    }
    r.figuresAtStart = table->jackpot;
    r.rtpPercent = settings_.rtpPercent;
    r.bets[0] = bet;
    r.fullHouseRank = static_cast<int>(*rank);
    r.creditBefore = seat->credit;
    r.startedAt = c.now;
    JackpotFigures figures = figuresOf(*table);
    feed(figures, bet);
    storeFigures(*table, figures);
    store::saveTable(db_, *table);
    r.answer = out::stepCards(table->jackpot, 1, r.cards);
    r.id = store::insertRound(db_, r);
    // Never refused: the bet is at most the credit read under the player's lock.
    store::applyLater(
        db_,
        {.accountId = accountId, .kind = "BET", .credit = -bet * d, .tableNo = r.tableNo, .roundId = r.id},
        c.now);
    store::touchSeat(db_, accountId, c.now);
    c.session.idleNoticeSent = false;
    commit_.afterCommit([this, room = r.room, coins = bet * d] {
        metrics_.round(room);
        metrics_.bet(room, coins);
    });
    send(c.id, r.answer);
}

void Game::onStep(Context& c)
{
    const int64_t accountId = c.session.accountId;
    // "e" (msg::OpenAllQuery) has the same field as "d".
    const std::optional<int64_t> step = msg::read<msg::StepQuery>(c.message).step.whole(1, 4);
    std::optional<store::Round> round = store::latestRound(db_, accountId);
    if (!step || !round)
        return;
    if (*step == round->step && !round->answer.empty()) {
        send(c.id, round->answer); // answered already: the same answer, nothing charged
        return;
    }
    if (round->state != store::RoundState::Betting || *step != round->step + 1)
        return; // out of order
    const std::optional<store::Seat> seat = store::seatOf(db_, accountId);
    if (!seat || seat->tableNo != round->tableNo)
        return;
    const int s = static_cast<int>(*step);
    const int64_t d = rooms::creditDivisor(round->room);
    int bet = 0;
    if (msg::ToLower(c.message.word) == "d")
        bet = static_cast<int>(std::min<int64_t>(round->bets[static_cast<size_t>(s - 2)], seat->credit / d));
    // Everything is read before the first write: what the request writes is worked out here, not
    // read back (on PostgreSQL a read after a write is a round trip of its own).
    store::TableState table = *store::loadTable(db_, round->tableNo);
    // A step without a bet (no credit left, or "e:") opens every remaining card.
    const bool finishing = bet == 0 || s == 4;
    const std::optional<store::Account> account =
        finishing ? store::accountById(db_, accountId) : std::nullopt;
    int64_t credit = seat->credit;
    if (bet > 0) {
        JackpotFigures figures = figuresOf(table);
        feed(figures, bet);
        storeFigures(table, figures);
        store::saveTable(db_, table);
        round->bets[static_cast<size_t>(s - 1)] = bet;
        // Never refused: the bet is at most the credit read under the player's lock.
        store::applyLater(db_,
                          {.accountId = accountId,
                           .kind = "BET",
                           .credit = -bet * d,
                           .tableNo = round->tableNo,
                           .roundId = round->id},
                          c.now);
        credit -= bet * d;
        commit_.afterCommit([this, room = round->room, coins = bet * d] { metrics_.bet(room, coins); });
        if (!finishing) {
            round->step = s;
            round->answer = out::stepCards(table.jackpot, s, round->cards);
            store::updateRound(db_, *round);
            store::touchSeat(db_, accountId, c.now);
            send(c.id, round->answer);
            return;
        }
    }
    finishRound(*round, s, credit, account ? account->balance : 0, std::move(table), c.session.name);
    store::touchSeat(db_, accountId, c.now);
    send(c.id, round->answer);
}

void Game::finishRound(store::Round& round, int step, int64_t credit, int64_t balance,
                       store::TableState table, std::string_view player)
{
    const int64_t now = clock_();
    const int64_t d = rooms::creditDivisor(round.room);
    const int total = round.totalBet();
    JackpotFigures figures = figuresOf(table);

    // A round opened before seeds (resumed after an upgrade) draws from a fresh one.
    const std::optional<Seed> stored = seedFromHex(round.seed);
    const Seed seed = stored ? *stored : randomSeed();
    DealInputs in{round.fullHouseRank, round.chainId ? round.figuresAtStart : table.jackpot,
                  round.rtpPercent ? round.rtpPercent : settings_.rtpPercent};
    if (const rooms::Room* room = rooms::roomByValue(round.room))
        in.fullBet = fullBetOf(*room);
    const Settled settled = settle(round.cards, total, in, figures, seed, dealer_);
    const hand::BestHand& best = settled.best;
    const Payout& pay = settled.pay;
    storeFigures(table, figures);

    round.step = step;
    round.handRow = pay.row;
    round.spare = best.row ? std::to_string(best.spare[0] + 1) + "|" + std::to_string(best.spare[1] + 1) : "";
    round.murni = pay.murni;
    round.hitRow = pay.hitRow;
    round.fullHouseBonus = pay.fullHouseBonus;
    round.prize = pay.prize;
    round.maxBetBonus = pay.maxBetBonus;
    round.win = pay.win;
    round.payout = static_cast<int64_t>(pay.total()) * d;
    round.creditAfter = credit + round.payout;
    round.finishedAt = now;
    round.state = pay.row ? store::RoundState::Result : store::RoundState::Closed;
    if (round.payout > 0)
        store::applyLater(db_,
                          {.accountId = round.accountId,
                           .kind = "PAYOUT",
                           .credit = round.payout,
                           .tableNo = round.tableNo,
                           .roundId = round.id},
                          now);
    store::countRound(db_, round, d, now);
    if (round.payout > 0)
        commit_.afterCommit([this, room = round.room, coins = round.payout] { metrics_.win(room, coins); });

    out::ResultFields f;
    f.handRow = pay.row;
    f.spare = round.spare;
    f.figures = table.jackpot;
    f.credit = round.creditAfter;
    f.balance = balance; // no move of the round touches the balance
    f.fullHouseBonus = pay.fullHouseBonusWon;
    f.prize = pay.prize;
    f.murni = pay.murni;
    f.hitRow = pay.hitRow;
    f.step = step;
    f.cards = round.cards;
    round.answer = out::result(f);

    const int specialRow = pay.hitRow ? pay.hitRow : (pay.row >= 1 && pay.row <= 4 ? pay.row : 0);
    if (specialRow) {
        const SpecialKind kind{specialRow, pay.murni, pay.hitRow != 0, total == 200};
        store::addSpecialHand(db_, round.tableNo,
                              {now, kindCode(kind), std::string(player), total, pay.total(),
                               store::cardsText(round.cards.data(), round.cards.size())});
        table.marks = pushMark(table.marks, markCode(kind));
        broadcast(msg::compose(
            msg::Announcement{.text = fieldText(announcement(kind, player, round.tableNo), 500)}));
    }
    store::saveTable(db_, table);
    store::updateRound(db_, round);
}

} // namespace game
