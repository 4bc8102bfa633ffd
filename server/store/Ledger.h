#pragma once
// Every change of money: the player's balance, table credit and double-up stake move
// together with one ledger row, inside the caller's transaction.

#include <cstdint>
#include <string_view>

namespace store {

class Db;

struct Move
{
    int64_t accountId = 0;
    const char* kind = ""; // DEP, CREDIT_IN, CREDIT_OUT, BET, PAYOUT, STAKE, GAMBLE_WIN, ...
    int64_t balance = 0;   // change of the balance
    int64_t credit = 0;    // change of the seat's table credit (the player must be seated)
    int64_t stake = 0;     // change of the open round's double-up stake
    int64_t tableNo = 0;   // 0 when the move is off the tables
    int64_t roundId = 0;   // 0 when no round takes part
    std::string_view note;
    int64_t bonus = 0; // change of the bonus credit
};

// Applies the move and records it. Throws DbError when a figure would fall below zero or the
// balance would pass MaxBalance; the caller's transaction then rolls everything back.
// Returns the id of the ledger row.
int64_t apply(Db& db, const Move& move, int64_t now);

// The same for a move nobody reads back, whose figures the caller worked out from what it read
// in this transaction (under the owner's lock, so nothing else moved them since): on PostgreSQL
// it goes with the next statement that waits for an answer (Stmt::runLater), and a refusal is
// reported there (DbError::later), failing the batch when the request was already answered.
// On SQLite it runs now, as apply does.
void applyLater(Db& db, const Move& move, int64_t now);

} // namespace store
