#pragma once
// The money of a database adds up: every balance, table credit and stake equals the sum of its
// ledger rows; moves between them add up to nothing; bets and payouts charged equal the bets
// and payouts the rounds record. Failures are reported as test failures.

namespace store {
class Db;
}

namespace servertest {

void expectMoneyAddsUp(store::Db& db);

} // namespace servertest
