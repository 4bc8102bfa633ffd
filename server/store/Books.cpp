#include "store/Books.h"

#include "proto/Rooms.h"
#include "store/Bank.h"
#include "store/Db.h"
#include "store/Ledger.h"
#include "store/Rounds.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace store {

namespace {

// Adds to one row of the books; every figure a move or a round may add is a column here.
struct Add
{
    int64_t rounds = 0, bets = 0, wins = 0, prizes = 0, bonuses = 0, murni = 0;
    int64_t stakes = 0, guesses = 0, gambleWon = 0, gambleLost = 0;
    int64_t deposits = 0, withdrawals = 0, withdrawalsReturned = 0, withdrawalsPaid = 0;
    int64_t transfersIn = 0, transfersOut = 0, bonusGranted = 0, bonusMoved = 0;
    double sqBet = 0, sqWin = 0, betWin = 0;
};

void add(Db& db, int64_t hour, int64_t accountId, int64_t tableNo, const Add& a)
{
    Stmt s = db.query(
        "INSERT INTO books(hour, account_id, table_no, rounds, bets, wins, prizes, bonuses, murni, stakes, "
        "guesses, gamble_won, gamble_lost, deposits, withdrawals, withdrawals_returned, withdrawals_paid, "
        "transfers_in, transfers_out, bonus_granted, bonus_moved, sq_bet, sq_win, bet_win) VALUES (?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(hour, account_id, "
        "table_no) DO UPDATE SET rounds = books.rounds + excluded.rounds, bets = books.bets + excluded.bets, "
        "wins = books.wins + excluded.wins, prizes = books.prizes + excluded.prizes, bonuses = books.bonuses "
        "+ excluded.bonuses, murni = books.murni + excluded.murni, stakes = books.stakes + excluded.stakes, "
        "guesses = books.guesses + excluded.guesses, gamble_won = books.gamble_won + excluded.gamble_won, "
        "gamble_lost = books.gamble_lost + excluded.gamble_lost, deposits = books.deposits + "
        "excluded.deposits, withdrawals = books.withdrawals + excluded.withdrawals, withdrawals_returned = "
        "books.withdrawals_returned + excluded.withdrawals_returned, withdrawals_paid = "
        "books.withdrawals_paid + excluded.withdrawals_paid, transfers_in = books.transfers_in + "
        "excluded.transfers_in, transfers_out = books.transfers_out + excluded.transfers_out, bonus_granted "
        "= books.bonus_granted + excluded.bonus_granted, bonus_moved = books.bonus_moved + "
        "excluded.bonus_moved, sq_bet = books.sq_bet + excluded.sq_bet, sq_win = books.sq_win + "
        "excluded.sq_win, bet_win = books.bet_win + excluded.bet_win");
    int i = 0;
    for (const int64_t v : {hour,
                            accountId,
                            tableNo,
                            a.rounds,
                            a.bets,
                            a.wins,
                            a.prizes,
                            a.bonuses,
                            a.murni,
                            a.stakes,
                            a.guesses,
                            a.gambleWon,
                            a.gambleLost,
                            a.deposits,
                            a.withdrawals,
                            a.withdrawalsReturned,
                            a.withdrawalsPaid,
                            a.transfersIn,
                            a.transfersOut,
                            a.bonusGranted,
                            a.bonusMoved})
        s.bind(++i, v);
    s.bindReal(i + 1, a.sqBet).bindReal(i + 2, a.sqWin).bindReal(i + 3, a.betWin);
    // Nobody reads the answer: on PostgreSQL it rides with the request's next statement.
    s.runLater();
}

double square(int64_t v)
{
    return static_cast<double>(v) * static_cast<double>(v);
}

// What a ledger row adds, by its kind; false for moves the books leave out.
bool addOfMove(std::string_view kind, int64_t dBalance, int64_t dCredit, int64_t dStake, int64_t dBonus,
               Add& a)
{
    if (kind == "BET")
        a.bets = -dCredit;
    else if (kind == "PAYOUT")
        a.wins = dCredit;
    else if (kind == "STAKE")
        a.stakes = dStake;
    else if (kind == "GAMBLE_WIN") {
        // A guess wagers the stake and returns twice it.
        a.guesses = 1;
        a.gambleWon = dStake;
        a.sqBet = square(dStake);
        a.sqWin = 4 * square(dStake);
        a.betWin = 2 * square(dStake);
    } else if (kind == "GAMBLE_LOSS") {
        a.guesses = 1;
        a.gambleLost = -dStake;
        a.sqBet = square(dStake);
    } else if (kind == "DEP")
        a.deposits = dBalance;
    else if (kind == kind::Withdrawal)
        a.withdrawals = -dBalance;
    else if (kind == kind::WithdrawalReturned)
        a.withdrawalsReturned = dBalance;
    else if (kind == kind::TransferTo)
        a.transfersOut = -dBalance;
    else if (kind == kind::TransferFrom)
        a.transfersIn = dBalance;
    else if (kind == kind::BonusGranted)
        a.bonusGranted = dBonus;
    else if (kind == kind::BonusMoved)
        a.bonusMoved = dBalance;
    else
        return false; // CREDIT_IN, CREDIT_OUT, STAKE_TAKEN, HANG_RETURN: the player's own money moving
    return true;
}

Add addOfRound(const Round& r, int64_t d)
{
    Add a;
    a.rounds = 1;
    a.prizes = static_cast<int64_t>(r.prize) * d;
    a.bonuses = static_cast<int64_t>(r.fullHouseBonus + r.maxBetBonus) * d;
    a.murni = r.murni ? static_cast<int64_t>(r.win) * d : 0;
    const int64_t bet = static_cast<int64_t>(r.totalBet()) * d;
    a.sqBet = square(bet);
    a.sqWin = square(r.payout);
    a.betWin = static_cast<double>(bet) * static_cast<double>(r.payout);
    return a;
}

} // namespace

void refillBooks(Db& db)
{
    db.query("DELETE FROM books").run();
    Stmt moves = db.query("SELECT at, account_id, coalesce(table_no, 0), kind, d_balance, d_credit, d_stake, "
                          "d_bonus FROM ledger ORDER BY id");
    std::vector<std::tuple<int64_t, int64_t, int64_t, Add>> adds;
    while (moves.step()) {
        Add a;
        if (addOfMove(moves.text(3), moves.integer(4), moves.integer(5), moves.integer(6), moves.integer(7),
                      a))
            adds.emplace_back(hourOf(moves.integer(0)), moves.integer(1), moves.integer(2), a);
    }
    Stmt rounds =
        db.query("SELECT finished_at, account_id, table_no, room, bet1, bet2, bet3, bet4, prize, "
                 "fh_bonus, max_bonus, murni, win, payout FROM rounds WHERE finished_at IS NOT NULL");
    while (rounds.step()) {
        Round r;
        r.room = static_cast<int>(rounds.integer(3));
        for (int k = 0; k < 4; ++k)
            r.bets[static_cast<size_t>(k)] = static_cast<int>(rounds.integer(4 + k));
        r.prize = static_cast<int>(rounds.integer(8));
        r.fullHouseBonus = static_cast<int>(rounds.integer(9));
        r.maxBetBonus = static_cast<int>(rounds.integer(10));
        r.murni = rounds.integer(11) != 0;
        r.win = static_cast<int>(rounds.integer(12));
        r.payout = rounds.integer(13);
        adds.emplace_back(hourOf(rounds.integer(0)), rounds.integer(1), rounds.integer(2),
                          addOfRound(r, rooms::creditDivisor(r.room)));
    }
    Stmt paid = db.query("SELECT decided_at, account_id, amount FROM withdrawals WHERE state = 'paid'");
    while (paid.step())
        adds.emplace_back(hourOf(paid.integer(0)), paid.integer(1), 0,
                          Add{.withdrawalsPaid = paid.integer(2)});
    for (const auto& [hour, account, table, a] : adds)
        add(db, hour, account, table, a);
}

void addBooks(Db& db)
{
    db.execDdl(R"sql(
CREATE TABLE books(
    hour INTEGER NOT NULL,                  -- the hour's first second, UTC
    account_id INTEGER NOT NULL,
    table_no INTEGER NOT NULL,              -- 0 for moves off the tables
    rounds INTEGER NOT NULL DEFAULT 0,      -- rounds with a result
    bets INTEGER NOT NULL DEFAULT 0,        -- coins, as every figure below
    wins INTEGER NOT NULL DEFAULT 0,        -- everything rounds paid
    prizes INTEGER NOT NULL DEFAULT 0,      -- of the wins: jackpot prizes
    bonuses INTEGER NOT NULL DEFAULT 0,     -- of the wins: full-house and max-bet bonuses
    murni INTEGER NOT NULL DEFAULT 0,       -- of the wins: the hands' wins of MURNI rounds
    stakes INTEGER NOT NULL DEFAULT 0,      -- put at stake in the double-up
    guesses INTEGER NOT NULL DEFAULT 0,
    gamble_won INTEGER NOT NULL DEFAULT 0,  -- stakes of the guesses won (each paid once more)
    gamble_lost INTEGER NOT NULL DEFAULT 0, -- stakes of the guesses lost
    deposits INTEGER NOT NULL DEFAULT 0,
    withdrawals INTEGER NOT NULL DEFAULT 0, -- requested (left the balance)
    withdrawals_returned INTEGER NOT NULL DEFAULT 0,
    withdrawals_paid INTEGER NOT NULL DEFAULT 0,
    transfers_in INTEGER NOT NULL DEFAULT 0,
    transfers_out INTEGER NOT NULL DEFAULT 0,
    bonus_granted INTEGER NOT NULL DEFAULT 0,
    bonus_moved INTEGER NOT NULL DEFAULT 0,
    sq_bet REAL NOT NULL DEFAULT 0,         -- sums of squares per round and guess, for the
    sq_win REAL NOT NULL DEFAULT 0,         -- return's interval
    bet_win REAL NOT NULL DEFAULT 0,
    PRIMARY KEY(hour, account_id, table_no)
) WITHOUT ROWID;
CREATE INDEX books_by_account ON books(account_id, hour);
CREATE TABLE online_samples(
    slot INTEGER PRIMARY KEY,               -- the first second of a five-minute slot, UTC
    players INTEGER NOT NULL
);
ALTER TABLE accounts ADD COLUMN last_login INTEGER;
CREATE INDEX ledger_by_time ON ledger(at);
)sql");
    refillBooks(db);
}

void countMove(Db& db, const Move& m, int64_t now)
{
    Add a;
    if (addOfMove(m.kind, m.balance, m.credit, m.stake, m.bonus, a))
        add(db, hourOf(now), m.accountId, m.tableNo, a);
}

void countRound(Db& db, const Round& round, int64_t roomDivisor, int64_t now)
{
    add(db, hourOf(now), round.accountId, round.tableNo, addOfRound(round, roomDivisor));
}

void countWithdrawalPaid(Db& db, int64_t accountId, int64_t amount, int64_t now)
{
    add(db, hourOf(now), accountId, 0, Add{.withdrawalsPaid = amount});
}

void recordOnline(Db& db, int64_t now, int64_t players)
{
    Stmt s =
        db.query("INSERT INTO online_samples(slot, players) VALUES (?, ?) ON CONFLICT(slot) DO UPDATE SET "
                 "players = CASE WHEN excluded.players > online_samples.players THEN excluded.players "
                 "ELSE online_samples.players END");
    s.bind(1, now - now % OnlineSlotSeconds).bind(2, players).run();
    // A year and a month of samples is kept.
    db.query("DELETE FROM online_samples WHERE slot < ?").bind(1, now - 400 * 86400).run();
}

void recordLogin(Db& db, int64_t accountId, int64_t now)
{
    db.query("UPDATE accounts SET last_login = ? WHERE id = ?").bind(1, now).bind(2, accountId).runLater();
}

} // namespace store
