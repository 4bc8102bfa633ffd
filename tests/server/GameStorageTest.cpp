// A database that stops taking writes while the server runs: the player whose request could
// not be kept is told and the connection ends, instead of waiting for an answer forever.
#include "GameFixture.h"

#include "store/Db.h"

namespace servertest {
namespace {

TEST_F(GameTest, AWriteTheDatabaseRefusesEndsTheSessionWithANotice)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "in a batch" : "alone");
        const std::string name = batched ? "budi" : "ani";
        const game::SessionId s = seated(name, batched ? 482 : 481, 1000);
        db_->exec("PRAGMA query_only = ON"); // every write now fails as on a read-only file
        transport_.sent[s].clear();
        if (batched)
            game_->beginBatch();
        game_->received(s, "v:");
        if (batched)
            game_->endBatch();
        db_->exec("PRAGMA query_only = OFF");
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
