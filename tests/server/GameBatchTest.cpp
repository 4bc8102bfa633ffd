// Requests handled as one batch share a commit: answers wait for it, and a request that fails
// is undone alone.
#include "GameFixture.h"

#include "store/Accounts.h"
#include "store/Db.h"

namespace servertest {
namespace {

// Ani at the last step of a round whose result cannot be stored (a royal flush, and no table
// for special hands), Budi at the first step of his.
class FailingResultTest : public GameTest
{
  protected:
    void SetUp() override
    {
        ani = seated("ani", 481, 1000);
        budi = seated("budi", 482, 1000);
        dealer_.next("As Ks Qs Js Ts 2h 3d");
        dealer_.next("2s 9h 3s 4d Jc 6s Kc");
        ask(ani, "n:1");
        ask(budi, "n:1");
        ask(ani, "d:2");
        ask(ani, "d:3");
        db_->exec("DROP TABLE special_hands");
        transport_.sent.clear();
    }
    game::SessionId ani = 0;
    game::SessionId budi = 0;
};

TEST_F(FailingResultTest, ABatchAnswersAfterItsCommitAndUndoesOnlyAFailedRequest)
{
    game_->beginBatch();
    game_->received(ani, "d:4");  // fails: rolled back to its savepoint
    game_->received(budi, "d:2"); // goes through
    game_->received(budi, "y:");
    EXPECT_TRUE(transport_.sent[budi].empty()); // nothing before the commit
    game_->endBatch();
    EXPECT_TRUE(transport_.sent[ani].empty());
    ASSERT_EQ(transport_.sent[budi].size(), 2u);
    EXPECT_EQ(transport_.sent[budi].back(), "y:");
    EXPECT_EQ(credit("ani"), 70); // the three bets, no fourth, no payout
    EXPECT_EQ(credit("budi"), 80);
}

// A failed request between two that go through: the one before it stays, its own changes go,
// and the one after it is kept too.
TEST_F(FailingResultTest, AFailedRequestBetweenOthersIsUndoneAlone)
{
    game_->beginBatch();
    game_->received(budi, "d:2");
    game_->received(ani, "d:4"); // fails after its bet was taken: all of it undone
    game_->received(budi, "d:3");
    game_->endBatch();
    EXPECT_TRUE(transport_.sent[ani].empty());
    EXPECT_EQ(transport_.sent[budi].size(), 2u);
    EXPECT_EQ(credit("ani"), 70);
    EXPECT_EQ(credit("budi"), 70);
}

TEST_F(GameTest, ALoginAndTheRequestsAfterItMayShareABatch)
{
    addPlayer("ani", 1000);
    const game::SessionId s = nextSession_++;
    game_->opened(s);
    game_->beginBatch();
    game_->received(s, "i:ani;rahasia1;36;m;kelvira");
    game_->received(s, "b:481;ani");
    game_->received(s, "v:");
    game_->endBatch();
    ASSERT_EQ(transport_.sent[s].size(), 4u); // the login's answer and the operator's name first
    EXPECT_EQ(transport_.sent[s][3], "h:100;900");
}

TEST_F(GameTest, HeartbeatsInABatchHoldNoLockAndKeepTheirPlaceAmongTheAnswers)
{
    const game::SessionId ani = seated("ani", 481, 1000);
    store::Db other(database_.address());
    other.exec(other.dialect() == store::Dialect::Sqlite ? "PRAGMA busy_timeout = 0"
                                                         : "SET lock_timeout = 1");
    transport_.sent.clear();
    game_->beginBatch();
    game_->received(ani, "y:");
    // Heartbeats alone take no lock: another connection writes meanwhile (it would wait for
    // the lock and give up after its busy timeout otherwise).
    other.begin();
    other.exec("CREATE TABLE t (x INTEGER); COMMIT");
    game_->received(ani, "v:"); // the batch's transaction begins here
    game_->received(ani, "y:");
    EXPECT_TRUE(transport_.sent[ani].empty());
    game_->endBatch();
    const std::deque<std::string> expected{"y:", "h:200;800", "y:"};
    EXPECT_EQ(transport_.sent[ani], expected);
    EXPECT_EQ(credit("ani"), 200);
    expectMoneyAddsUp();
}

// A write left to run later that fails only when the next request is already under way: the
// request it belonged to has been answered in the batch, so nothing of the batch is kept and its
// sessions end. Where every write runs at once (SQLite) the request fails alone.
TEST_F(GameTest, AWriteThatFailsLaterLosesTheBatch)
{
    const game::SessionId ani = seated("ani", 481, 1000);
    const game::SessionId budi = seated("budi", 482, 1000);
    const bool postgres = db_->dialect() == store::Dialect::Postgres;
    if (postgres)
        db_->exec("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                  "'refused'; END $$; CREATE TRIGGER refuse BEFORE UPDATE OF last_round_at ON seats FOR EACH "
                  "ROW EXECUTE FUNCTION refuse()");
    else
        db_->exec("CREATE TRIGGER refuse BEFORE UPDATE OF last_round_at ON seats BEGIN SELECT RAISE(ABORT, "
                  "'refused'); END");
    transport_.sent.clear();
    game_->beginBatch();
    game_->received(ani, "n:1"); // its last write fails
    game_->received(budi, "v:");
    game_->endBatch();
    EXPECT_EQ(credit("ani"), 100);
    if (postgres) {
        EXPECT_EQ(transport_.closed, (std::set<game::SessionId>{ani, budi}));
        EXPECT_EQ(credit("budi"), 100);
    } else {
        EXPECT_TRUE(transport_.sent[ani].empty());
        EXPECT_EQ(transport_.sent[budi], std::deque<std::string>{"h:200;800"});
    }
}

// Play, a login and a join change only the player's own rows and a table taken: on a database
// that several processes share, a batch of them holds off only the writers of those and the
// exclusive ones.
TEST_F(GameTest, PlayHoldsOffOnlyItsOwnersAndTheExclusiveWriters)
{
    if (!db_->sharesWriters())
        GTEST_SKIP() << "one writer at a time";
    using W = store::Writers;
    const game::SessionId ani = seated("ani", 481, 1000);
    addPlayer("budi", 1000);
    const game::SessionId budi = login("budi");
    const int64_t aniId = store::findAccount(*db_, "ani")->id;
    const int64_t budiId = store::findAccount(*db_, "budi")->id;
    store::Db other(database_.address());
    other.exec("SET lock_timeout = 1");
    const auto held = [&](int64_t key) {
        other.begin(W::Shared);
        bool waited = false;
        try {
            other.exec(other.ownerLock(key).c_str());
        } catch (const store::DbError&) {
            waited = true;
        }
        other.exec("ROLLBACK");
        return waited;
    };
    game_->beginBatch();
    game_->received(ani, "n:1");
    game_->received(budi, "b:483;budi");
    for (const int64_t key : {aniId, budiId, game::Game::tableOwner(483)})
        EXPECT_TRUE(held(key)) << key;
    for (const int64_t key : {aniId + budiId, game::Game::tableOwner(481), game::Game::tableOwner(484)})
        EXPECT_FALSE(held(key)) << key;
    EXPECT_THROW(other.begin(W::Exclusive), store::DbError);
    game_->endBatch();
    other.begin(W::Exclusive);
    other.exec("COMMIT");
    EXPECT_EQ(credit("ani"), 90);
    EXPECT_EQ(transport_.sent[budi].back(), "b:1");
}

// An exclusive request waits for every shared writer: the shared batch before it commits and
// answers first, and the answers keep their order.
TEST_F(GameTest, AnExclusiveRequestCommitsTheSharedBatchBeforeIt)
{
    const game::SessionId ani = seated("ani", 481, 1000);
    const game::SessionId budi = seated("budi", 482, 1000);
    transport_.sent.clear();
    game_->beginBatch();
    game_->received(ani, "n:1");
    game_->received(budi, "a:0"); // no such room: answered, but exclusive
    // Separate commits only where writers share the database; otherwise one batch, one commit.
    EXPECT_EQ(transport_.sent[ani].size(), db_->sharesWriters() ? 1u : 0u);
    game_->received(ani, "d:2");
    game_->endBatch();
    EXPECT_EQ(transport_.sent[ani].size(), 2u);
    EXPECT_EQ(transport_.sent[budi].size(), 1u);
    EXPECT_EQ(credit("ani"), 80);
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
