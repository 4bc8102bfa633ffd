// The money check on the database a browser run left behind (its path in KELVIRA_MONEY_DB).
#include "../MoneyCheck.h"

#include "store/Db.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(BrowserRunMoney, AddsUp)
{
    const char* path = std::getenv("KELVIRA_MONEY_DB");
    ASSERT_NE(path, nullptr) << "KELVIRA_MONEY_DB names the database to check";
    store::Db db(path);
    servertest::expectMoneyAddsUp(db);
}
