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
