#include "MoneyCheck.h"

#include "store/Db.h"

#include <gtest/gtest.h>

namespace servertest {

void expectMoneyAddsUp(store::Db& db)
{
    store::Stmt perAccount =
        db.query("SELECT a.name, a.balance, COALESCE((SELECT credit FROM seats WHERE account_id = a.id), 0), "
                 "COALESCE((SELECT SUM(stake) FROM rounds WHERE account_id = a.id AND state <> 9), 0), "
                 "COALESCE((SELECT SUM(d_balance) FROM ledger WHERE account_id = a.id), 0), "
                 "COALESCE((SELECT SUM(d_credit) FROM ledger WHERE account_id = a.id), 0), "
                 "COALESCE((SELECT SUM(d_stake) FROM ledger WHERE account_id = a.id), 0), a.bonus, "
                 "COALESCE((SELECT SUM(d_bonus) FROM ledger WHERE account_id = a.id), 0) FROM accounts a");
    while (perAccount.step()) {
        SCOPED_TRACE(perAccount.text(0));
        EXPECT_EQ(perAccount.integer(1), perAccount.integer(4));
        EXPECT_EQ(perAccount.integer(2), perAccount.integer(5));
        EXPECT_EQ(perAccount.integer(3), perAccount.integer(6));
        EXPECT_EQ(perAccount.integer(7), perAccount.integer(8)) << "bonus credit";
    }
    // The newest ledger row of an account shows its balance as it is now.
    store::Stmt shown =
        db.query("SELECT a.name, a.balance, l.balance FROM accounts a JOIN ledger l ON l.id = "
                 "(SELECT MAX(id) FROM ledger WHERE account_id = a.id)");
    while (shown.step())
        EXPECT_EQ(shown.integer(1), shown.integer(2)) << shown.text(0) << ": balance after the last move";
    store::Stmt closedStakes = db.query("SELECT COUNT(*) FROM rounds WHERE state = 9 AND stake <> 0");
    closedStakes.step();
    EXPECT_EQ(closedStakes.integer(0), 0);
    // Moves between balance, credit, stake and bonus credit add up to nothing; only these kinds
    // make or take money. Transfers between players add up to nothing together.
    store::Stmt kinds =
        db.query("SELECT kind, SUM(d_balance + d_credit + d_stake + d_bonus) FROM ledger GROUP BY kind");
    int64_t transfers = 0;
    while (kinds.step()) {
        const std::string kind = kinds.text(0);
        const int64_t net = kinds.integer(1);
        if (kind == "DEP" || kind == "PAYOUT" || kind == "GAMBLE_WIN" || kind == "BONUS" || kind == "ADJ")
            EXPECT_GE(net, 0) << kind;
        else if (kind == "BET" || kind == "GAMBLE_LOSS" || kind == "WDR")
            EXPECT_LE(net, 0) << kind;
        else if (kind == "TR TO" || kind == "TR FR")
            transfers += net;
        else
            EXPECT_EQ(net, 0) << kind;
    }
    EXPECT_EQ(transfers, 0) << "transfers between players";
    // Every withdrawal left the balance with its own row; the rejected ones came back, the
    // pending and paid ones are with the operator.
    store::Stmt withdrawals = db.query(
        "SELECT (SELECT COUNT(*) FROM withdrawals w LEFT JOIN ledger l ON l.id = w.ledger_id WHERE "
        "COALESCE(l.kind, '') <> 'WDR' OR -l.d_balance <> w.amount OR l.account_id <> w.account_id), "
        "(SELECT COUNT(*) FROM ledger WHERE kind = 'WDR'), (SELECT COUNT(*) FROM withdrawals), "
        "(SELECT COALESCE(SUM(d_balance), 0) FROM ledger WHERE kind = 'ADJ'), "
        "(SELECT COALESCE(SUM(amount), 0) FROM withdrawals WHERE state = 'rejected')");
    withdrawals.step();
    EXPECT_EQ(withdrawals.integer(0), 0) << "withdrawals without their ledger row";
    EXPECT_EQ(withdrawals.integer(1), withdrawals.integer(2)) << "ledger rows without a withdrawal";
    EXPECT_EQ(withdrawals.integer(3), withdrawals.integer(4)) << "returned withdrawals";
    store::Stmt bets = db.query("SELECT (SELECT COALESCE(SUM(-d_credit), 0) FROM ledger WHERE kind = 'BET'), "
                                "(SELECT COALESCE(SUM((bet1 + bet2 + bet3 + bet4) * CASE WHEN room > 50 THEN "
                                "room / 50 ELSE 1 END), 0) FROM rounds), "
                                "(SELECT COALESCE(SUM(d_credit), 0) FROM ledger WHERE kind = 'PAYOUT'), "
                                "(SELECT COALESCE(SUM(payout), 0) FROM rounds)");
    bets.step();
    EXPECT_EQ(bets.integer(0), bets.integer(1)) << "bets charged against bets recorded";
    EXPECT_EQ(bets.integer(2), bets.integer(3)) << "payouts credited against payouts recorded";
}

} // namespace servertest
