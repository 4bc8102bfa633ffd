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
                 "COALESCE((SELECT SUM(d_stake) FROM ledger WHERE account_id = a.id), 0) FROM accounts a");
    while (perAccount.step()) {
        SCOPED_TRACE(perAccount.text(0));
        EXPECT_EQ(perAccount.integer(1), perAccount.integer(4));
        EXPECT_EQ(perAccount.integer(2), perAccount.integer(5));
        EXPECT_EQ(perAccount.integer(3), perAccount.integer(6));
    }
    store::Stmt closedStakes = db.query("SELECT COUNT(*) FROM rounds WHERE state = 9 AND stake <> 0");
    closedStakes.step();
    EXPECT_EQ(closedStakes.integer(0), 0);
    // Moves between balance, credit and stake add up to nothing; only these kinds make or take money.
    store::Stmt kinds =
        db.query("SELECT kind, SUM(d_balance + d_credit + d_stake) FROM ledger GROUP BY kind");
    while (kinds.step()) {
        const std::string kind = kinds.text(0);
        const int64_t net = kinds.integer(1);
        if (kind == "DEP" || kind == "PAYOUT" || kind == "GAMBLE_WIN")
            EXPECT_GE(net, 0) << kind;
        else if (kind == "BET" || kind == "GAMBLE_LOSS")
            EXPECT_LE(net, 0) << kind;
        else
            EXPECT_EQ(net, 0) << kind;
    }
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
