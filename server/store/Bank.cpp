/*
 * Turns bank actions into ledger rows and request states. Balance and bonus changes go through
 * apply(); withdrawals and deposit confirmations also have a request row, which decide() takes out
 * of the pending state once. Functions that decide a request return nothing when decide() finds
 * none, and otherwise read the balance back after the change. No transaction is opened here, so
 * the caller's must enclose each call to keep ledger and request rows in step.
 */
#include "store/Bank.h"

#include "store/Accounts.h"
#include "store/Books.h"
#include "store/Db.h"
#include "store/Ledger.h"

namespace store {

namespace {

// Read again after apply() so that callers report the stored balance; an id without an account
// gives 0.
int64_t balanceOf(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT balance FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    return s.step() ? s.integer(0) : 0;
}

// The request as decide() read it before changing its state, so the callers can credit, count and
// report it without a second query.
struct Pending
{
    int64_t accountId = 0;
    std::string player;
    int64_t amount = 0;
};

// A pending withdrawal or a deposit confirmation, and how to decide it.
struct Requests
{
    // Takes the request id and must yield account id, name, amount and balance in that order,
    // because decide() reads them by position. The state condition makes a second decision on the
    // same id find no row.
    const char* pending;
    // Binds the new state, the time and the id, in that order.
    const char* decide;
};
constexpr Requests Withdrawals{
    "SELECT w.account_id, a.name, w.amount, a.balance FROM withdrawals w JOIN accounts a ON a.id = "
    "w.account_id WHERE w.id = ? AND w.state = 'pending'",
    "UPDATE withdrawals SET state = ?, decided_at = ? WHERE id = ?"};
constexpr Requests Confirmations{
    "SELECT c.account_id, a.name, c.amount, a.balance FROM deposit_confirmations c JOIN accounts a ON a.id = "
    "c.account_id WHERE c.id = ? AND c.state = 'pending'",
    "UPDATE deposit_confirmations SET state = ?, decided_at = ? WHERE id = ?"};

// Moves a pending request to state; nothing when it is not pending. credits: its amount goes to
// the balance, which must take it (LimitError, before anything is written).
std::optional<Pending> decide(Db& db, const Requests& requests, int64_t id, const char* state, bool credits,
                              int64_t now)
{
    Pending p;
    int64_t balance = 0;
    {
        // The room check needs the balance from this same row; the block ends the read statement
        // before the update runs.
        Stmt s = db.query(requests.pending);
        s.bind(1, id);
        if (!s.step())
            return std::nullopt;
        p = {s.integer(0), s.text(1), s.integer(2)};
        balance = s.integer(3);
    }
    // This must precede the update: when the balance has no room, the throw leaves the request
    // pending and no ledger row written.
    if (credits)
        requireBalanceRoom(p.player, balance, p.amount);
    // This update matches by id alone; the pending check was the select above, so both belong in
    // one transaction.
    db.query(requests.decide).bind(1, state).bind(2, now).bind(3, id).run();
    return p;
}

} // namespace

// Rejecting a withdrawal leaves two rows here, the original WDR and the ADJ that brought the
// amount back. A bonus grant is left out because it does not touch the balance; moving the bonus
// in does, and shows as ADJ.
std::vector<BankRow> bankRows(Db& db, int64_t accountId, int limit)
{
    std::vector<BankRow> rows;
    // The left join keeps ledger rows that have no withdrawal. A WDR row gets the suffix 0 while
    // pending and 1 once paid; a rejected one falls to the ELSE and stays plain WDR. ABS turns a
    // stored -200 into 200.
    Stmt s =
        db.query("SELECT l.at, CASE WHEN l.kind = 'WDR' THEN 'WDR' || CASE w.state WHEN 'pending' THEN '0' "
                 "WHEN 'paid' "
                 "THEN '1' ELSE '' END WHEN l.kind = 'BONUS_IN' THEN 'ADJ' ELSE l.kind END, "
                 "CASE WHEN l.kind IN ('TR TO', 'TR FR') THEN l.note ELSE a.name END, "
                 "ABS(l.d_balance) FROM ledger l JOIN accounts a ON a.id = l.account_id "
                 "LEFT JOIN withdrawals w ON w.ledger_id = l.id "
                 "WHERE l.account_id = ? AND l.kind IN ('DEP', 'WDR', 'ADJ', 'TR TO', 'TR FR', 'BONUS_IN') "
                 "ORDER BY l.id DESC LIMIT ?");
    s.bind(1, accountId).bind(2, limit);
    while (s.step())
        rows.push_back({s.integer(0), s.text(1), s.text(2), s.integer(3)});
    return rows;
}

// The amount leaves the balance at once, so it cannot be spent while the request waits: 500 with a
// request for 200 returns 300.
int64_t requestWithdrawal(Db& db, int64_t accountId, int64_t amount, int64_t now)
{
    // The ledger row comes first because its id is stored with the request; bankRows() joins on
    // that id to show the request's state.
    const int64_t ledgerId = apply(
        db, {.accountId = accountId, .kind = kind::Withdrawal, .balance = -amount, .note = "withdrawal"},
        now);
    db.query("INSERT INTO withdrawals(account_id, amount, at, ledger_id) VALUES (?, ?, ?, ?)")
        .bind(1, accountId)
        .bind(2, amount)
        .bind(3, now)
        .bind(4, ledgerId)
        .run();
    return balanceOf(db, accountId);
}

std::vector<Withdrawal> pendingWithdrawals(Db& db)
{
    std::vector<Withdrawal> out;
    // COALESCE is needed because a NULL account number would turn the whole joined text into NULL.
    Stmt s =
        db.query("SELECT w.id, w.at, a.name, w.amount, a.bank_name || ' ' || COALESCE(a.bank_account, '-') "
                 "|| ' ' || a.bank_holder FROM withdrawals w JOIN accounts a ON a.id = w.account_id "
                 "WHERE w.state = 'pending' ORDER BY w.id");
    while (s.step())
        out.push_back({s.integer(0), s.integer(1), s.text(2), s.integer(3), s.text(4)});
    return out;
}

// No ledger row is written, since the amount left the balance when it was requested; only the
// state and the count of paid withdrawals change.
std::optional<Decided> payWithdrawal(Db& db, int64_t id, int64_t now)
{
    const std::optional<Pending> p = decide(db, Withdrawals, id, "paid", false, now);
    if (!p)
        return std::nullopt;
    countWithdrawalPaid(db, p->accountId, p->amount, now);
    return Decided{p->player, p->amount, balanceOf(db, p->accountId)};
}

// Passes credits as true, so room for the returning amount is checked before the request changes
// state.
std::optional<Decided> rejectWithdrawal(Db& db, int64_t id, int64_t now)
{
    const std::optional<Pending> p = decide(db, Withdrawals, id, "rejected", true, now);
    if (!p)
        return std::nullopt;
    apply(db,
          {.accountId = p->accountId,
           .kind = kind::WithdrawalReturned,
           .balance = p->amount,
           .note = "withdrawal returned"},
          now);
    return Decided{p->player, p->amount, balanceOf(db, p->accountId)};
}

// Two ledger rows that cancel out: a transfer of 50 writes -50 for the sender and +50 for the
// receiver. The caller's transaction must keep both or neither.
int64_t transfer(Db& db, int64_t from, std::string_view fromName, int64_t to, std::string_view toName,
                 int64_t amount, int64_t now)
{
    // The note names the other player: the history shows it.
    apply(db, {.accountId = from, .kind = kind::TransferTo, .balance = -amount, .note = toName}, now);
    apply(db, {.accountId = to, .kind = kind::TransferFrom, .balance = amount, .note = fromName}, now);
    return balanceOf(db, from);
}

// Only records the player's claim; the balance changes when approveConfirmation() accepts it. The
// insert names no state, so the table's default applies.
void recordDepositConfirmation(Db& db, int64_t accountId, int64_t amount, int64_t now)
{
    db.query("INSERT INTO deposit_confirmations(account_id, amount, at) VALUES (?, ?, ?)")
        .bind(1, accountId)
        .bind(2, amount)
        .bind(3, now)
        .run();
}

int64_t pendingConfirmations(Db& db, int64_t accountId)
{
    Stmt s =
        db.query("SELECT COUNT(*) FROM deposit_confirmations WHERE account_id = ? AND state = 'pending'");
    s.bind(1, accountId);
    return s.step() ? s.integer(0) : 0;
}

std::vector<Confirmation> pendingConfirmationList(Db& db)
{
    std::vector<Confirmation> out;
    Stmt s = db.query("SELECT c.id, c.at, a.name, c.amount FROM deposit_confirmations c JOIN accounts a ON "
                      "a.id = c.account_id WHERE c.state = 'pending' ORDER BY c.id");
    while (s.step())
        out.push_back({s.integer(0), s.integer(1), s.text(2), s.integer(3)});
    return out;
}

// The state changes first, after the room check, and then the DEP row credits the amount. The note
// carries the request's id, such as "deposit confirmation 12", so the ledger row can be traced
// back to it.
std::optional<Decided> approveConfirmation(Db& db, int64_t id, int64_t now)
{
    const std::optional<Pending> p = decide(db, Confirmations, id, "approved", true, now);
    if (!p)
        return std::nullopt;
    const std::string note = "deposit confirmation " + std::to_string(id);
    apply(db, {.accountId = p->accountId, .kind = "DEP", .balance = p->amount, .note = note}, now);
    return Decided{p->player, p->amount, balanceOf(db, p->accountId)};
}

// Nothing was credited when the confirmation was recorded, so there is nothing to take back and
// the returned balance is unchanged.
std::optional<Decided> rejectConfirmation(Db& db, int64_t id, int64_t now)
{
    const std::optional<Pending> p = decide(db, Confirmations, id, "rejected", false, now);
    if (!p)
        return std::nullopt;
    return Decided{p->player, p->amount, balanceOf(db, p->accountId)};
}

int64_t bonusOf(Db& db, int64_t accountId)
{
    Stmt s = db.query("SELECT bonus FROM accounts WHERE id = ?");
    s.bind(1, accountId);
    return s.step() ? s.integer(0) : 0;
}

int64_t grantBonus(Db& db, int64_t accountId, int64_t amount, int64_t now)
{
    // Subtracting from MaxBalance avoids the overflow that adding the two amounts could cause.
    // With a bonus 30 below the limit, a grant of 30 passes and 31 throws.
    if (amount > MaxBalance - bonusOf(db, accountId)) {
        const std::optional<Account> a = accountById(db, accountId);
        throw LimitError("the bonus credit of " + (a ? a->name : std::string("the player")) + " would pass " +
                         std::to_string(MaxBalance));
    }
    apply(db, {.accountId = accountId, .kind = kind::BonusGranted, .note = "bonus granted", .bonus = amount},
          now);
    return bonusOf(db, accountId);
}

// One ledger row carries both sides, +bonus on the balance and -bonus on the credit, so they
// cannot come apart. A second call finds 0, writes nothing and returns 0.
int64_t moveBonus(Db& db, int64_t accountId, int64_t now)
{
    const int64_t bonus = bonusOf(db, accountId);
    if (bonus > 0)
        apply(db,
              {.accountId = accountId,
               .kind = kind::BonusMoved,
               .balance = bonus,
               .note = "bonus credit",
               .bonus = -bonus},
              now);
    return bonus;
}

} // namespace store
