/*
 * Runs the store's money check on an open database and reports each problem as a failure without
 * stopping the test.
 */
#include "MoneyCheck.h"

#include "store/Db.h"
#include "store/MoneyCheck.h"

#include <gtest/gtest.h>

namespace servertest {

void expectMoneyAddsUp(store::Db& db)
{
    const store::MoneyReport report = store::checkMoney(db);
    for (const std::string& problem : report.problems)
        ADD_FAILURE() << "money check: " << problem;
}

} // namespace servertest
