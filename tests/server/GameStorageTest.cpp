// A database that stops taking writes while the server runs: the player whose request could
// not be kept is told and the connection ends, instead of waiting for an answer forever.
#include "GameFixture.h"

#include "store/Db.h"

namespace servertest {
namespace {

// Every later write on the connection fails as on a read-only file (SQLite) or a read-only
// database (PostgreSQL), and takes writes again.
void refuseWrites(store::Db& db, bool refuse)
{
    if (db.dialect() == store::Dialect::Sqlite)
        db.exec(refuse ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF");
    else
        db.exec(refuse ? "SET default_transaction_read_only = on"
                       : "SET default_transaction_read_only = off");
}

TEST_F(GameTest, AWriteTheDatabaseRefusesEndsTheSessionWithANotice)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "in a batch" : "alone");
        const std::string name = batched ? "budi" : "ani";
        const game::SessionId s = seated(name, batched ? 482 : 481, 1000);
        refuseWrites(*db_, true);
        transport_.sent[s].clear();
        if (batched)
            game_->beginBatch();
        game_->received(s, "v:");
        if (batched)
            game_->endBatch();
        refuseWrites(*db_, false);
        ASSERT_EQ(transport_.sent[s].size(), 1u);
        const auto notice = fields(transport_.sent[s].front());
        EXPECT_EQ(notice[0], "u");
        EXPECT_EQ(notice[2], "2"); // the client shows it and ends
        EXPECT_TRUE(transport_.closed.count(s));
        EXPECT_EQ(credit(name), 100); // nothing of the request was kept
    }
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
