/*
 * Recomputes the money figures from the ledger and compares them with what the accounts, seats,
 * rounds and withdrawals hold. One report passes through four checks, each adding a line of text
 * per difference instead of throwing, so a single run shows the faults of all of them. The account
 * check also fills the totals and the withdrawal check the pending figures, which the summary then
 * prints. A failing query still throws out of the whole check.
 */
#include "store/MoneyCheck.h"

#include "store/Bank.h"
#include "store/Db.h"

#include <string_view>

namespace store {

namespace {

// Gives a fragment such as "balance 120, its ledger rows 100"; checkAccounts puts the account's
// name in front.
std::string figure(std::string_view what, int64_t held, int64_t ledger)
{
    return std::string(what) + " " + std::to_string(held) + ", its ledger rows " + std::to_string(ledger);
}

// Every account against the sums of its own ledger rows, in one pass over the ledger.
void checkAccounts(Db& db, MoneyReport& r)
{
    // The left joins keep accounts without a seat, an open stake or ledger rows, with zeros in
    // their place. Rounds and ledger are summed per account before the join, as joining their rows
    // directly would multiply each other's sums. Seats are joined as they are, so the totals count
    // on one seat at most per account. The newest ledger row is the one with the highest id.
    Stmt s = db.query(
        "SELECT a.name, a.balance, COALESCE(s.credit, 0), COALESCE(o.stake, 0), a.bonus, COALESCE(l.b, 0), "
        "COALESCE(l.c, 0), COALESCE(l.st, 0), COALESCE(l.bo, 0), COALESCE(l.n, 0), lr.balance "
        "FROM accounts a LEFT JOIN seats s ON s.account_id = a.id "
        "LEFT JOIN (SELECT account_id, SUM(stake) AS stake FROM rounds WHERE state <> 9 GROUP BY account_id) "
        "o "
        "ON o.account_id = a.id "
        "LEFT JOIN (SELECT account_id, SUM(d_balance) AS b, SUM(d_credit) AS c, SUM(d_stake) AS st, "
        "SUM(d_bonus) AS bo, COUNT(*) AS n, MAX(id) AS last_id FROM ledger GROUP BY account_id) l "
        "ON l.account_id = a.id LEFT JOIN ledger lr ON lr.id = l.last_id ORDER BY a.name");
    while (s.step()) {
        const std::string name = s.text(0);
        const int64_t balance = s.integer(1), credit = s.integer(2), stake = s.integer(3),
                      bonus = s.integer(4);
        std::vector<std::string> faults;
        if (balance != s.integer(5))
            faults.push_back(figure("balance", balance, s.integer(5)));
        if (credit != s.integer(6))
            faults.push_back(figure("table credit", credit, s.integer(6)));
        if (stake != s.integer(7))
            faults.push_back(figure("stake", stake, s.integer(7)));
        if (bonus != s.integer(8))
            faults.push_back(figure("bonus credit", bonus, s.integer(8)));
        // Column 10 is null for an account without ledger rows. Rows of +60 and +40 match a
        // balance of 100, yet a last row that recorded 90 is still reported here.
        if (!s.isNull(10) && s.integer(10) != balance)
            faults.push_back("balance " + std::to_string(balance) + ", after its last ledger row " +
                             std::to_string(s.integer(10)));
        // Needed beside the comparisons: a balance of -5 whose rows also add up to -5 passes them.
        if (balance < 0 || credit < 0 || stake < 0 || bonus < 0)
            faults.push_back("a figure below zero");
        for (const std::string& fault : faults)
            r.problems.push_back(name + ": " + fault);
        // The name goes in once however many faults the account has; the query's ORDER BY gives
        // the name order.
        if (!faults.empty())
            r.accountsDiffering.push_back(name);
        ++r.accounts;
        r.ledgerRows += s.integer(9);
        r.balances += balance;
        r.credit += credit;
        r.stakes += stake;
        r.bonus += bonus;
    }
}

// Moves between balance, credit, stake and bonus credit add up to nothing; only these kinds
// make or take money, each in its own direction; transfers between players cancel out.
void checkKinds(Db& db, MoneyReport& r)
{
    // Moving 50 from balance to table credit adds -50 + 50 = 0, while a bet of 5 leaves -5.
    Stmt kinds =
        db.query("SELECT kind, SUM(d_balance + d_credit + d_stake + d_bonus) FROM ledger GROUP BY kind "
                 "ORDER BY kind");
    int64_t transfers = 0;
    while (kinds.step()) {
        const std::string k = kinds.text(0);
        const int64_t net = kinds.integer(1);
        // A kind in neither list has to net to zero, so a new kind that makes or takes money must
        // be added here. The sign is judged on the kind's total, not row by row.
        const bool brings = k == "DEP" || k == "PAYOUT" || k == "GAMBLE_WIN" || k == kind::BonusGranted ||
                            k == kind::WithdrawalReturned;
        const bool takes = k == "BET" || k == "GAMBLE_LOSS" || k == kind::Withdrawal;
        // The two transfer kinds are pooled: -30 on one side and +30 on the other leave 0.
        if (k == kind::TransferTo || k == kind::TransferFrom)
            transfers += net;
        else if ((brings && net < 0) || (takes && net > 0) || (!brings && !takes && net != 0))
            r.problems.push_back("ledger rows of kind " + k + " add up to " + std::to_string(net));
    }
    if (transfers != 0)
        r.problems.push_back("transfers between players add up to " + std::to_string(transfers));
    // checkAccounts leaves rounds in state 9 out of the stakes held, so a stake remaining on one
    // is looked for here.
    Stmt closed = db.query("SELECT COUNT(*) FROM rounds WHERE state = 9 AND stake <> 0");
    if (closed.step() && closed.integer(0) != 0)
        r.problems.push_back(std::to_string(closed.integer(0)) + " finished rounds still hold a stake");
}

// Every withdrawal left the balance with its own ledger row; the rejected ones came back, the
// pending and paid ones are with the operator.
void checkWithdrawals(Db& db, MoneyReport& r)
{
    // The first figure counts withdrawals whose ledger row is absent, of another kind, for another
    // account or not the exact negative: an amount of 200 needs a d_balance of -200. COALESCE
    // makes an absent row count, as comparing with NULL would not be true.
    Stmt w = db.query(
        "SELECT (SELECT COUNT(*) FROM withdrawals w LEFT JOIN ledger l ON l.id = w.ledger_id WHERE "
        "COALESCE(l.kind, '') <> 'WDR' OR -l.d_balance <> w.amount OR l.account_id <> w.account_id), "
        "(SELECT COUNT(*) FROM ledger WHERE kind = 'WDR'), (SELECT COUNT(*) FROM withdrawals), "
        "(SELECT COALESCE(SUM(d_balance), 0) FROM ledger WHERE kind = 'ADJ'), "
        "(SELECT COALESCE(SUM(amount), 0) FROM withdrawals WHERE state = 'rejected'), "
        "(SELECT COUNT(*) FROM withdrawals WHERE state = 'pending'), "
        "(SELECT COALESCE(SUM(amount), 0) FROM withdrawals WHERE state = 'pending')");
    // A SELECT of subqueries without a FROM gives exactly one row, even on empty tables.
    w.step();
    if (w.integer(0) != 0)
        r.problems.push_back(std::to_string(w.integer(0)) + " withdrawals without their ledger row");
    // Finds what the first figure cannot: a withdrawal row in the ledger that no withdrawal points
    // to, or two withdrawals sharing one row.
    if (w.integer(1) != w.integer(2))
        r.problems.push_back(std::to_string(w.integer(1)) + " withdrawal ledger rows for " +
                             std::to_string(w.integer(2)) + " withdrawals");
    // Compares totals only: rejected withdrawals of 200 and 300 need 500 credited back.
    if (w.integer(3) != w.integer(4))
        r.problems.push_back("returned withdrawals: " + std::to_string(w.integer(3)) + " credited, " +
                             std::to_string(w.integer(4)) + " rejected");
    r.pendingWithdrawals = w.integer(5);
    r.pendingWithdrawn = w.integer(6);
}

// Bets and payouts charged against those the rounds record (a bet is in table credits, worth
// room/50 coins each in the rooms above 50).
void checkRounds(Db& db, MoneyReport& r)
{
    // Bets lower the credit, so their sum is negated. Bets of 2 and 2 in room 200 count 4 * (200 /
    // 50) = 16 coins; in room 50 they count 4.
    Stmt b = db.query("SELECT (SELECT COALESCE(SUM(-d_credit), 0) FROM ledger WHERE kind = 'BET'), "
                      "(SELECT COALESCE(SUM((bet1 + bet2 + bet3 + bet4) * CASE WHEN room > 50 THEN "
                      "room / 50 ELSE 1 END), 0) FROM rounds), "
                      "(SELECT COALESCE(SUM(d_credit), 0) FROM ledger WHERE kind = 'PAYOUT'), "
                      "(SELECT COALESCE(SUM(payout), 0) FROM rounds)");
    b.step();
    if (b.integer(0) != b.integer(1))
        r.problems.push_back("bets charged " + std::to_string(b.integer(0)) + ", recorded by the rounds " +
                             std::to_string(b.integer(1)));
    // Payouts are compared as recorded, without the room's factor.
    if (b.integer(2) != b.integer(3))
        r.problems.push_back("payouts credited " + std::to_string(b.integer(2)) +
                             ", recorded by the rounds " + std::to_string(b.integer(3)));
}

} // namespace

std::string MoneyReport::summary() const
{
    // Only 1 takes the singular, so none reads "0 accounts".
    const auto count = [](int64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return count(accounts, "account", "accounts") + ", " + count(ledgerRows, "ledger row", "ledger rows") +
           "; balances " + std::to_string(balances) + ", table credit " + std::to_string(credit) +
           ", at stake " + std::to_string(stakes) + ", bonus credit " + std::to_string(bonus) + ", " +
           count(pendingWithdrawals, "pending withdrawal", "pending withdrawals") + " of " +
           std::to_string(pendingWithdrawn);
}

// The checks do not depend on each other; their order only sets the order of the problem lines.
MoneyReport checkMoney(Db& db)
{
    MoneyReport r;
    checkAccounts(db, r);
    checkKinds(db, r);
    checkWithdrawals(db, r);
    checkRounds(db, r);
    return r;
}

} // namespace store
