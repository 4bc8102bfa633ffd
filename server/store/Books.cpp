/*
 * Keeps hourly sums of money figures per account and table current as events arrive, and can
 * rebuild them from stored history. countMove, countRound and countWithdrawalPaid each turn one
 * event into a BookFigures holding that event's share alone, which add then upserts onto the row
 * of the hour. The columns named by insertHead come from Wholes and then Reals, and refillBooks
 * fills them by position, so a change in that order must be carried into its three SELECT lists.
 * Online samples and last logins are written here as well, apart from the sums.
 */
#include "store/Books.h"

#include "proto/Rooms.h"
#include "store/Bank.h"
#include "store/BookColumns.h"
#include "store/Db.h"
#include "store/Ledger.h"
#include "store/Rounds.h"

#include <string>
#include <string_view>

namespace store {

namespace {

using Add = BookFigures;
using namespace bookcolumns;

// "INSERT INTO books(hour, account_id, table_no, <columns>) " and the clause that adds a row's
// figures to the row already there.
std::string insertHead()
{
    std::string out = "INSERT INTO books(hour, account_id, table_no";
    for (const Whole& w : Wholes)
        out += std::string(", ") + w.column;
    for (const Real& r : Reals)
        out += std::string(", ") + r.column;
    return out + ") ";
}

std::string addToExisting()
{
    std::string out = " ON CONFLICT(hour, account_id, table_no) DO UPDATE SET ";
    // The clause still ends in "SET " for the first column alone, which therefore takes no comma.
    // A column comes out as "bets = books.bets + excluded.bets": the stored sum plus the new row's
    // share.
    const auto one = [&out](const char* c) {
        out += std::string(out.ends_with("SET ") ? "" : ", ") + c + " = books." + c + " + excluded." + c;
    };
    for (const Whole& w : Wholes)
        one(w.column);
    for (const Real& r : Reals)
        one(r.column);
    return out;
}

void add(Db& db, int64_t hour, int64_t accountId, int64_t tableNo, const Add& a)
{
    // The column set is fixed at compile time, so the text is built once. Three placeholders stand
    // for the key and Count for the figures; binding from 4 on must follow insertHead's order,
    // Wholes before Reals.
    static const std::string sql = [] {
        std::string values = "VALUES (?, ?, ?";
        for (size_t i = 0; i < Count; ++i)
            values += ", ?";
        return insertHead() + values + ")" + addToExisting();
    }();
    Stmt s = db.query(sql.c_str());
    s.bind(1, hour).bind(2, accountId).bind(3, tableNo);
    int i = 4;
    for (const Whole& w : Wholes)
        s.bind(i++, a.*w.field);
    for (const Real& r : Reals)
        s.bindReal(i++, a.*r.field);
    // Nobody reads the answer: on PostgreSQL it rides with the request's next statement.
    s.runLater();
}

// Widens before multiplying: 4,000,000,000 squared is 1.6e19, past what int64_t holds. Large
// results are rounded.
double square(int64_t v)
{
    return static_cast<double>(v) * static_cast<double>(v);
}

// What a ledger row adds, by its kind; false for moves the books leave out.
bool addOfMove(std::string_view kind, int64_t dBalance, int64_t dCredit, int64_t dStake, int64_t dBonus,
               Add& a)
{
    // The deltas are signed from the player's side, while the figures are kept positive: a bet of
    // 40 arrives as dCredit -40 and is booked as bets 40.
    if (kind == "BET")
        a.bets = -dCredit;
    else if (kind == "PAYOUT")
        a.wins = dCredit;
    else if (kind == "GAMBLE_WIN") {
        // A guess wagers the stake and returns twice it.
        a.guesses = 1;
        // A stake of 50 guessed right gives gambleWon 50, sqBet 2500, sqWin 100 * 100 = 10000 and
        // betWin 50 * 100 = 5000, in step with returned(), which counts gambleWon twice.
        a.gambleWon = dStake;
        a.sqBet = square(dStake);
        a.sqWin = 4 * square(dStake);
        a.betWin = 2 * square(dStake);
    } else if (kind == "GAMBLE_LOSS") {
        // The stake arrives negative. Nothing came back, so sqWin and betWin stay 0, but sqBet
        // must still grow because the guess counts as a draw.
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

// Leaves bets and wins at 0: the BET and PAYOUT moves book those, and setting them here would
// count them twice. d turns table credits into coins.
Add addOfRound(const Round& r, int64_t d)
{
    Add a;
    a.rounds = 1;
    a.prizes = static_cast<int64_t>(r.prize) * d;
    a.bonuses = static_cast<int64_t>(r.fullHouseBonus + r.maxBetBonus) * d;
    a.murni = r.murni ? static_cast<int64_t>(r.win) * d : 0;
    // payout is taken as coins already and isn't multiplied. With 8 credits bet, d 100 and a
    // payout of 2000, bet is 800, sqBet 640,000, sqWin 4,000,000 and betWin 1,600,000.
    const int64_t bet = static_cast<int64_t>(r.totalBet()) * d;
    a.sqBet = square(bet);
    a.sqWin = square(r.payout);
    a.betWin = static_cast<double>(bet) * static_cast<double>(r.payout);
    return a;
}

} // namespace

// Three passes fill the emptied table: ledger moves, finished rounds, withdrawals paid. It opens
// no transaction itself, so the caller's must cover it, or a failure midway would leave the books
// half filled.
void refillBooks(Db& db)
{
    // Set-based, in the database: a year of a busy room's ledger never passes through here. The
    // kinds and signs are those of addOfMove and addOfRound (a test compares the two ways).
    db.query("DELETE FROM books").run();
    // The first pass needs no conflict clause: the table is empty and GROUP BY yields one row per
    // key. Moves without a table go under 0. The factor 1.0 makes the squares real numbers, as
    // square() does.
    const std::string head = insertHead();
    db.exec((head + R"sql(SELECT at - at % 3600, account_id, coalesce(table_no, 0), 0,
    sum(CASE WHEN kind = 'BET' THEN -d_credit ELSE 0 END),
    sum(CASE WHEN kind = 'PAYOUT' THEN d_credit ELSE 0 END), 0, 0, 0,
    sum(CASE WHEN kind IN ('GAMBLE_WIN', 'GAMBLE_LOSS') THEN 1 ELSE 0 END),
    sum(CASE WHEN kind = 'GAMBLE_WIN' THEN d_stake ELSE 0 END),
    sum(CASE WHEN kind = 'GAMBLE_LOSS' THEN -d_stake ELSE 0 END),
    sum(CASE WHEN kind = 'DEP' THEN d_balance ELSE 0 END),
    sum(CASE WHEN kind = 'WDR' THEN -d_balance ELSE 0 END),
    sum(CASE WHEN kind = 'ADJ' THEN d_balance ELSE 0 END), 0,
    sum(CASE WHEN kind = 'TR FR' THEN d_balance ELSE 0 END),
    sum(CASE WHEN kind = 'TR TO' THEN -d_balance ELSE 0 END),
    sum(CASE WHEN kind = 'BONUS' THEN d_bonus ELSE 0 END),
    sum(CASE WHEN kind = 'BONUS_IN' THEN d_balance ELSE 0 END),
    sum(CASE WHEN kind IN ('GAMBLE_WIN', 'GAMBLE_LOSS') THEN 1.0 * d_stake * d_stake ELSE 0 END),
    sum(CASE WHEN kind = 'GAMBLE_WIN' THEN 4.0 * d_stake * d_stake ELSE 0 END),
    sum(CASE WHEN kind = 'GAMBLE_WIN' THEN 2.0 * d_stake * d_stake ELSE 0 END)
FROM ledger WHERE kind IN ('BET', 'PAYOUT', 'GAMBLE_WIN', 'GAMBLE_LOSS', 'DEP', 'WDR', 'ADJ', 'TR FR', 'TR TO',
    'BONUS', 'BONUS_IN')
GROUP BY 1, 2, 3)sql")
                .c_str());
    // Coins per credit from rooms::creditDivisor, the rooms' one rule.
    std::string divisor = "CASE room";
    // Builds one CASE with a branch per room; a room missing from rooms::All falls to 1, its
    // credits counted as coins one for one.
    for (const rooms::Room& room : rooms::All)
        divisor += " WHEN " + std::to_string(room.value) + " THEN " +
                   std::to_string(rooms::creditDivisor(room.value));
    divisor += " ELSE 1 END";
    // Rows from the ledger pass may hold the same key, so this one adds to them. The subquery
    // works out d once for all the sums. "WHERE true" is needed by SQLite's parser, which would
    // otherwise read the ON of ON CONFLICT as a join condition.
    db.exec((head + R"sql(SELECT finished_at - finished_at % 3600, account_id, table_no, count(*), 0, 0,
    sum(prize * d), sum((fh_bonus + max_bonus) * d), sum(CASE WHEN murni <> 0 THEN win * d ELSE 0 END),
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    sum(1.0 * (bet1 + bet2 + bet3 + bet4) * d * (bet1 + bet2 + bet3 + bet4) * d),
    sum(1.0 * payout * payout), sum(1.0 * (bet1 + bet2 + bet3 + bet4) * d * payout)
FROM (SELECT *, )sql" +
             divisor + R"sql( AS d FROM rounds WHERE finished_at IS NOT NULL) r
WHERE true GROUP BY 1, 2, 3)sql" +
             addToExisting())
                .c_str());
    // Booked in the hour of the decision, not of the request, and under table 0, as
    // countWithdrawalPaid does.
    db.exec((head + R"sql(SELECT decided_at - decided_at % 3600, account_id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, sum(amount), 0, 0, 0, 0, 0, 0, 0
FROM withdrawals WHERE state = 'paid' GROUP BY 1, 2, 3)sql" +
             addToExisting())
                .c_str());
}

// The squares and products add up like the coin figures, so the return's interval can be worked
// out for a longer period from the sums alone.
BookFigures& BookFigures::operator+=(const BookFigures& o)
{
    for (const Whole& w : Wholes)
        this->*w.field += o.*w.field;
    for (const Real& r : Reals)
        this->*r.field += o.*r.field;
    return *this;
}

// The tables must exist before refillBooks runs, so it comes last. The primary key starts with the
// hour, which makes a period one contiguous range; books_by_account serves the days of a single
// player.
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

// A kind that addOfMove turns down writes nothing, so no row of zeros appears for it.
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

// At 1000 the slot is 1000 - 1000 % 300 = 900; counts of 7 and then 5 in it leave 7. The CASE
// stands in for a two-argument maximum, which SQLite and PostgreSQL name differently.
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
