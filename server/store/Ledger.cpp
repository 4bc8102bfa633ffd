/*
 * Applies one money move by changing the account, seat and round figures and writing a ledger row
 * that holds both the changes and the resulting balance and credit. On PostgreSQL the database
 * function kelvira_move receives the whole move; on SQLite apply runs the steps itself, and the
 * row goes in after the balance, credit and stake because it needs their new values. Nothing here
 * opens a transaction: a refusal is a thrown DbError, and the caller's rollback undoes the steps
 * already taken.
 */
#include "store/Ledger.h"

#include "store/Accounts.h"
#include "store/Books.h"
#include "store/Db.h"

namespace store {

namespace {

// The bonus credit lives beside the balance; its rows carry the change in d_bonus.
void moveBonus(Db& db, const Move& m, int64_t ledgerId)
{
    // RETURNING gives the figure after the change, so the range test sees the new value; an
    // unknown account yields no row and fails the same way.
    Stmt s = db.query("UPDATE accounts SET bonus = bonus + ? WHERE id = ? RETURNING bonus");
    s.bind(1, m.bonus).bind(2, m.accountId);
    if (!s.step() || s.integer(0) < 0 || s.integer(0) > MaxBalance)
        throw DbError("bonus credit out of range");
    db.query("UPDATE ledger SET d_bonus = ? WHERE id = ?").bind(1, m.bonus).bind(2, ledgerId).run();
}

} // namespace

namespace {

// PostgreSQL: the whole move in one statement (kelvira_move, see the schema's migrations).
Stmt moveStatement(Db& db, const Move& m, int64_t now)
{
    Stmt s = db.query("SELECT kelvira_move(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, now).bind(2, m.accountId).bind(3, m.kind).bind(4, m.balance).bind(5, m.credit);
    s.bind(6, m.stake).bind(7, m.tableNo).bind(8, m.roundId).bind(9, m.note).bind(10, m.bonus);
    s.bind(11, MaxBalance);
    return s;
}

int64_t moveInOne(Db& db, const Move& m, int64_t now)
{
    Stmt s = moveStatement(db, m, now);
    if (!s.step())
        throw DbError("a money move returned no ledger line");
    // The id has to be read while the row is current, because run() steps past it.
    const int64_t id = s.integer(0);
    s.run();
    return id;
}

} // namespace

int64_t apply(Db& db, const Move& m, int64_t now)
{
    if (db.dialect() == Dialect::Postgres) {
        const int64_t id = moveInOne(db, m, now);
        countMove(db, m, now);
        return id;
    }
    // Only the figures that change are written: every page written costs a write at commit.
    int64_t balance = 0;
    // With no balance change this stays 0 and is not used: the insert below then takes the balance
    // from the account row.
    if (m.balance != 0) {
        Stmt s = db.query("UPDATE accounts SET balance = balance + ? WHERE id = ? RETURNING balance");
        s.bind(1, m.balance).bind(2, m.accountId);
        if (!s.step())
            throw DbError("money move for an unknown account");
        balance = s.integer(0);
        if (balance > MaxBalance)
            throw DbError("balance above the client's limit");
    }
    int64_t credit = 0;
    if (m.tableNo != 0) {
        // Both forms take the same three bindings. With seat credit 200, a change of -50 stores
        // and returns 150, while a change of 0 only reads 200 + 0, so the ledger row still shows
        // the credit held.
        Stmt s = m.credit != 0
                     ? db.query("UPDATE seats SET credit = credit + ? WHERE table_no = ? AND account_id = ? "
                                "RETURNING credit")
                     : db.query("SELECT credit + ? FROM seats WHERE table_no = ? AND account_id = ?");
        s.bind(1, m.credit).bind(2, m.tableNo).bind(3, m.accountId);
        if (!s.step())
            throw DbError("money move for a player who does not sit at the table");
        credit = s.integer(0);
    } else if (m.credit != 0) {
        throw DbError("table credit moved without a table");
    }
    if (m.stake != 0) {
        db.query("UPDATE rounds SET stake = stake + ? WHERE id = ?")
            .bind(1, m.stake)
            .bind(2, m.roundId)
            .run();
        // A round id that matches no row, such as 0, changes nothing and is refused here.
        if (db.changes() != 1)
            throw DbError("stake moved without a round");
        Stmt s = db.query("SELECT stake FROM rounds WHERE id = ?");
        s.bind(1, m.roundId);
        if (!s.step() || s.integer(0) < 0)
            throw DbError("negative stake");
    }
    // A balance that did not move is read by the insert itself from the account: one statement
    // (and on PostgreSQL one round trip) fewer for every bet and payout.
    Stmt s =
        m.balance != 0
            ? db.query(
                  "INSERT INTO ledger(at, account_id, kind, d_balance, d_credit, d_stake, credit, "
                  "table_no, round_id, note, balance) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id")
            : db.query("INSERT INTO ledger(at, account_id, kind, d_balance, d_credit, d_stake, credit, "
                       "table_no, round_id, note, balance) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, balance "
                       "FROM accounts WHERE id = ? RETURNING id");
    s.bind(1, now).bind(2, m.accountId).bind(3, m.kind).bind(4, m.balance).bind(5, m.credit).bind(6, m.stake);
    s.bind(7, credit);
    if (m.tableNo)
        s.bind(8, m.tableNo);
    else
        s.bindNull(8);
    if (m.roundId)
        s.bind(9, m.roundId);
    else
        s.bindNull(9);
    s.bind(10, m.note);
    // The eleventh placeholder differs between the two forms: the new balance for VALUES, the
    // account id for SELECT. In the second form an unknown account selects nothing, so no row is
    // inserted and the step below fails.
    s.bind(11, m.balance != 0 ? balance : m.accountId);
    if (!s.step())
        throw DbError("money move for an unknown account");
    const int64_t id = s.integer(0);
    s.run();
    // Runs last because it updates the ledger row just inserted, by its id.
    if (m.bonus != 0)
        moveBonus(db, m, id);
    countMove(db, m, now);
    return id;
}

void applyLater(Db& db, const Move& m, int64_t now)
{
    if (db.dialect() != Dialect::Postgres) {
        apply(db, m, now);
        return;
    }
    // No ledger id comes back, and the move is counted once queued, before the database has
    // answered.
    moveStatement(db, m, now).runLater();
    countMove(db, m, now);
}

} // namespace store
