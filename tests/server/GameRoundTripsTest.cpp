// On PostgreSQL every wait for the database server holds the event loop: a request at play
// takes at most two round trips in a batch (its reads sent ahead, its money move), and the
// batch's commit one more. The result step and a credit out after a won guess read again what
// their first money move changed (the seat, the table's figures, the balance): more.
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

    struct Request
    {
        const char* text;
        uint64_t most; // round trips of its own
    };
    // A round won at its result (a pair of aces), then a guess that wins.
    std::vector<Request> round()
    {
        dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
        dealer_.next("2c");
        dealer_.next("2c 3c 4c 5c 6c 9d");
        return {{"n:1", 2},         {"d:2", 2},         {"d:3", 2}, {"d:4", 6},
                {"f:ani;481;d", 2}, {"g:ani;481;s", 2}, {"w:", 6},  {"v:", 2}};
    }
};

TEST_F(RoundTripsTest, ARequestAtPlayTakesAtMostTwoRoundTripsUnlessItReadsWhatItWroteAndItsBatchOneMore)
{
    if (!database_.postgres())
        GTEST_SKIP() << "SQLite runs in the process: no round trips";
    const game::SessionId s = seated("ani", 481, 1000);
    // The first round prepares the statements on the connection.
    for (const Request& r : round())
        batched(s, r.text);
    for (const Request& r : round()) {
        const Trips t = batched(s, r.text);
        EXPECT_LE(t.request, r.most) << r.text;
        EXPECT_LE(t.commit, 1u) << r.text;
    }
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
