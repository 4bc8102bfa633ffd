// On PostgreSQL every wait for the database server holds the event loop: a request at play
// takes one round trip in a batch (its savepoint, locks and reads sent ahead, behind the last
// request's writes), as what it writes is worked out from what it read, never read back; the
// batch's commit takes one more.
#include "GameFixture.h"

#include "store/Db.h"

#include <string>
#include <vector>

namespace servertest {
namespace {

class RoundTripsTest : public GameTest
{
  protected:
    struct Trips
    {
        uint64_t request = 0; // the request's own part
        uint64_t commit = 0;  // the batch's end
    };

    // One request as the network layer hands it in: a batch of its own.
    Trips batched(game::SessionId s, const std::string& text)
    {
        game_->beginBatch();
        const uint64_t before = db_->roundTrips();
        game_->received(s, text);
        const uint64_t handled = db_->roundTrips();
        game_->endBatch();
        EXPECT_FALSE(transport_.sent[s].empty()) << text << " was not answered";
        transport_.sent[s].clear();
        return {handled - before, db_->roundTrips() - handled};
    }

    // A round won at its result (a pair of aces), then a guess that wins, the credit taken off
    // the table and put back.
    std::vector<std::string> round()
    {
        dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
        dealer_.next("2c");
        dealer_.next("2c 3c 4c 5c 6c 9d");
        return {"n:1", "d:2", "d:3", "d:4", "f:ani;481;d", "g:ani;481;s", "w:", "v:"};
    }
};

TEST_F(RoundTripsTest, ARequestAtPlayTakesOneRoundTripAndItsBatchOneMore)
{
    if (!database_.postgres())
        GTEST_SKIP() << "SQLite runs in the process: no round trips";
    const game::SessionId s = seated("ani", 481, 1000);
    // The first round prepares the statements on the connection.
    for (const std::string& text : round())
        batched(s, text);
    for (const std::string& text : round()) {
        const Trips t = batched(s, text);
        EXPECT_LE(t.request, 1u) << text;
        EXPECT_LE(t.commit, 1u) << text;
    }
    expectMoneyAddsUp();
}

TEST_F(RoundTripsTest, ARoundLostAndOpenedWithoutBetsTakesOneRoundTripAStep)
{
    if (!database_.postgres())
        GTEST_SKIP() << "SQLite runs in the process: no round trips";
    const game::SessionId s = seated("ani", 481, 1000);
    for (int pass = 0; pass < 2; ++pass) {    // the first prepares the statements
        dealer_.next("2s 9h 3s 4d Jc 6s Kc"); // nothing: no payout
        for (const char* text : {"n:1", "d:2", "e:3", "w:", "v:"}) {
            const Trips t = batched(s, text);
            if (pass == 1) {
                EXPECT_LE(t.request, 1u) << text;
                EXPECT_LE(t.commit, 1u) << text;
            }
        }
    }
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
