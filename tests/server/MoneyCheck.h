#pragma once
// The server's money check (store/MoneyCheck.h) as test failures: one per fault it finds.

namespace store {
class Db;
}

namespace servertest {

void expectMoneyAddsUp(store::Db& db);

} // namespace servertest
