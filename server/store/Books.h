#pragma once
// The operator's books: sums per hour, player and table, written in the transaction of the
// money move or round they count. Reports over months read these rows, never the ledger's
// millions; each figure is in coins.

#include <cstdint>
#include <string>

namespace store {

class Db;
struct Move;
struct Round;

// Figures of the books, in coins: one row's, or sums over rows.
struct BookFigures
{
    int64_t rounds = 0, bets = 0, wins = 0, prizes = 0, bonuses = 0, murni = 0;
    int64_t guesses = 0, gambleWon = 0, gambleLost = 0;
    int64_t deposits = 0, withdrawals = 0, withdrawalsReturned = 0, withdrawalsPaid = 0;
    int64_t transfersIn = 0, transfersOut = 0, bonusGranted = 0, bonusMoved = 0;
    double sqBet = 0, sqWin = 0, betWin = 0;

    BookFigures& operator+=(const BookFigures& other);
    // The house's result: bets and lost guesses in, wins and won guesses out.
    int64_t result() const { return bets - wins + gambleLost - gambleWon; }
    // Every wager (bets and the stakes of guesses) and what came back of them.
    int64_t wagered() const { return bets + gambleWon + gambleLost; }
    int64_t returned() const { return wins + 2 * gambleWon; }
    // What the guesses wagered.
    int64_t guessStakes() const { return gambleWon + gambleLost; }
};

// One migration step: the books table (filled from the ledger and rounds already there), the
// online samples and the accounts' last login.
void addBooks(Db& db);

constexpr int64_t HourSeconds = 3600;
constexpr int64_t hourOf(int64_t at)
{
    return at - ((at % HourSeconds) + HourSeconds) % HourSeconds;
}

// The books worked out again from the ledger, the rounds and the withdrawals paid (the
// migration fills them so for the history before them).
void refillBooks(Db& db);

// What a ledger move adds to the books (bets, wins, stakes and guesses, deposits, withdrawals,
// transfers, bonus credit); moves between the balance and a seat add nothing.
void countMove(Db& db, const Move& move, int64_t now);
// A round with its result: one round, its bonuses, jackpot prize and MURNI win, and the
// squares the return's interval needs. roomDivisor: coins per table credit.
void countRound(Db& db, const Round& round, int64_t roomDivisor, int64_t now);
// The operator paid a withdrawal out (no money moves then: it left the balance at the request).
void countWithdrawalPaid(Db& db, int64_t accountId, int64_t amount, int64_t now);

// Players online, sampled every few minutes; the highest count of a slot stands.
constexpr int64_t OnlineSlotSeconds = 300;
void recordOnline(Db& db, int64_t now, int64_t players);
// A login: the account's last login.
void recordLogin(Db& db, int64_t accountId, int64_t now);

} // namespace store
