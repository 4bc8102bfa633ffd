// The double-up: "f:" stakes the win (whole, doubled from the credit, or half) and deals a
// row with a hidden card; "g:" guesses BIG or SMALL, or takes the stake.
#include "game/GambleDeal.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "hand/HandEval.h"
#include "proto/Cards.h"
#include "proto/Messages.h"
#include "store/Db.h"
#include "store/Ledger.h"

#include <algorithm>

namespace game {

namespace {

constexpr int64_t DoubleLimit = 5000; // the most a stake may be when doubling from the credit
constexpr int64_t StakeLimit = 10000; // the most for the other choices

// True when this request ("f" or "g") comes from the player at their own table.
template <class Request>
bool sameTable(const Game::Context& c, const Request& request, const store::Round& round)
{
    return store::normaliseName(request.user) == c.session.name && request.tableNo.valInt() == round.tableNo;
}

} // namespace

void Game::onGambleStart(Context& c)
{
    using S = store::RoundState;
    const auto request = msg::read<msg::GambleStart>(c.message);
    std::optional<store::Round> round = store::latestRound(db_, c.session.accountId);
    if (!round || !sameTable(c, request, *round))
        return;
    const std::string text = c.message.text;
    if (round->state == S::GambleOpen) {
        if (text == round->gambleRequest)
            send(c.id, round->gambleAnswer);
        return;
    }
    const std::string choice = msg::ToLower(request.choice);
    const int64_t d = rooms::creditDivisor(round->room);
    const int64_t credit = store::seatOf(db_, round->accountId)->credit;
    // What moves from the credit to the stake (negative: from the stake back to the credit).
    int64_t toStake = 0;
    if (round->state == S::Result) {
        const bool gambleable = round->hitRow != 0 || round->handRow >= hand::FourKind;
        const int64_t win = round->win;
        if (!gambleable || win <= 0)
            return;
        if (choice == "d" && win <= StakeLimit)
            toStake = win * d;
        else if (choice == "b" && win <= DoubleLimit && credit >= 2 * win * d)
            toStake = 2 * win * d;
        else if (choice == "s" && win <= StakeLimit && win / 2 > 0)
            toStake = win / 2 * d;
        else
            return;
    } else if (round->state == S::GambleWon) {
        const int64_t stake = round->stake / d;
        if (choice == "d" && stake <= StakeLimit)
            toStake = 0;
        else if (choice == "b" && stake <= DoubleLimit && credit >= stake * d)
            toStake = stake * d;
        else if (choice == "s" && stake <= StakeLimit && stake / 2 > 0)
            toStake = -(stake - stake / 2) * d;
        else
            return;
    } else {
        return;
    }
    if (toStake > credit)
        return; // more than the table holds (the moves below are never refused)
    if (toStake != 0)
        store::applyLater(db_,
                          {.accountId = round->accountId,
                           .kind = "STAKE",
                           .credit = -toStake,
                           .stake = toStake,
                           .tableNo = round->tableNo,
                           .roundId = round->id},
                          c.now);
    round->state = S::GambleOpen;
    dealGambleRow(*round, dealer_);
    round->gambleRequest = text;
    round->gambleAnswer = msg::compose(msg::GambleCards{.row = round->gambleRow});
    store::updateRound(db_, *round);
    store::touchSeat(db_, round->accountId, c.now);
    send(c.id, round->gambleAnswer);
}

void Game::onGambleGuess(Context& c)
{
    using S = store::RoundState;
    const auto request = msg::read<msg::GambleGuess>(c.message);
    std::optional<store::Round> round = store::latestRound(db_, c.session.accountId);
    if (!round || !sameTable(c, request, *round))
        return;
    const std::string text = c.message.text;
    if (round->state != S::GambleOpen) {
        if (text == round->gambleRequest)
            send(c.id, round->gambleAnswer); // answered already
        return;
    }
    const std::string choice = msg::ToLower(request.choice);
    if (choice != "b" && choice != "s" && choice != "x")
        return;
    const int64_t stake = round->stake;
    const int64_t credit = store::seatOf(db_, round->accountId)->credit;
    const int card = round->gambleHidden;
    const char* outcome = "";
    int64_t creditShown = 0;
    // The round's history row follows the guess: the win as it stands now (a won stake counted
    // as collected, as the board counts it) and the credit the answer shows.
    int64_t win = round->shownWin();
    if (choice == "x") {
        store::applyLater(db_,
                          {.accountId = round->accountId,
                           .kind = "STAKE_TAKEN",
                           .credit = stake,
                           .stake = -stake,
                           .tableNo = round->tableNo,
                           .roundId = round->id},
                          c.now);
        round->state = S::Closed;
        outcome = "x";
        creditShown = credit + stake;
    } else {
        const bool won = guessWins(choice[0], card);
        if (won) {
            store::applyLater(db_,
                              {.accountId = round->accountId,
                               .kind = "GAMBLE_WIN",
                               .stake = stake,
                               .tableNo = round->tableNo,
                               .roundId = round->id},
                              c.now);
            round->state = S::GambleWon;
            outcome = "w";
            creditShown = credit + 2 * stake;
            win += stake;
        } else {
            store::applyLater(db_,
                              {.accountId = round->accountId,
                               .kind = "GAMBLE_LOSS",
                               .stake = -stake,
                               .tableNo = round->tableNo,
                               .roundId = round->id},
                              c.now);
            round->state = S::Closed;
            outcome = "l";
            creditShown = credit;
            // Staked credit beyond the win ("b") is lost too; the win shown stops at nothing.
            win = std::max<int64_t>(0, win - stake);
        }
    }
    round->finalWin = win;
    round->creditAfter = creditShown;
    round->gambleRequest = text;
    round->gambleAnswer =
        msg::compose(msg::GambleResult{.outcome = outcome, .card = card, .credit = creditShown});
    store::updateRound(db_, *round);
    store::touchSeat(db_, round->accountId, c.now);
    send(c.id, round->gambleAnswer);
}

} // namespace game
