// A round through the messages: the steps, the result, repeats and requests out of order.
#include "GameFixture.h"

#include "store/Db.h"

namespace servertest {
namespace {

// Table 481 is in room 10: one coin per credit, at most 10 a step.
TEST_F(GameTest, ARoundDealsEachStepAndPaysTheResult)
{
    const game::SessionId s = seated("ani", 481, 1000);
    EXPECT_EQ(credit("ani"), 100);
    dealer_.next("As Ks Qs Js Ts 2h 3d"); // a royal flush in the first five
    EXPECT_EQ(ask(s, "n:5"), std::string("d:3@=oGII6J1|12") + '\x01');
    EXPECT_EQ(credit("ani"), 90);
    // The 20th credit bet raises the royal figure to 20001.
    EXPECT_EQ(ask(s, "d:2"), std::string("d:3@>oGII6J10") + '\x02');
    EXPECT_EQ(ask(s, "d:3"), std::string("d:3@>oGII6J15") + '\x03');
    const auto e = fields(ask(s, "d:4"));
    ASSERT_EQ(e[0], "e");
    EXPECT_EQ(e[1], "1");     // royal flush
    EXPECT_EQ(e[2], "6|7");   // the last two cards are spare
    EXPECT_EQ(e[4], "20000"); // the royal figure paid out and back at its seed
    EXPECT_EQ(e[8], std::to_string(60 + 400 * 40 * 2 + 20002 * 40 / 200));
    EXPECT_EQ(e[9], "900"); // balance
    EXPECT_EQ(e[11], std::to_string(20002 * 40 / 200));
    EXPECT_EQ(e[12], "1"); // MURNI
    EXPECT_EQ(e[13], "0");
    EXPECT_EQ(e[14], "13|11|29"); // positions 1, 3 and 6
    EXPECT_EQ(e[15], "4");
    EXPECT_EQ(credit("ani"), std::stoll(e[8]));
    expectMoneyAddsUp();
}

TEST_F(GameTest, RepeatedRequestsGetTheSameAnswerAndAreChargedOnce)
{
    const game::SessionId s = seated("ani", 481, 1000);
    const std::string first = ask(s, "n:1");
    EXPECT_EQ(ask(s, "n:1"), first);
    const std::string two = ask(s, "d:2");
    EXPECT_EQ(ask(s, "d:2"), two);
    EXPECT_EQ(ask(s, "d:3"), ask(s, "d:3"));
    const std::string result = ask(s, "d:4");
    EXPECT_EQ(ask(s, "d:4"), result);
    EXPECT_EQ(ask(s, "e:4"), result);
    EXPECT_EQ(ledgerCount("BET"), 4);
    EXPECT_EQ(credit("ani"), std::stoll(fields(result)[8]));
    expectMoneyAddsUp();
}

TEST_F(GameTest, OpeningAllCardsSendsWhatTheClientHasNotSeen)
{
    const struct
    {
        int step;
        const char* unseen; // positions 1, 3 and on: 2h 4d ... 7c
        int bets;
    } rows[] = {{2, "15|30|5|6|46", 1}, {3, "15|30|6|46", 2}, {4, "15|30|46", 3}};
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.step);
        const std::string name = "pemain" + std::to_string(++n);
        const game::SessionId s = seated(name, 481 + n, 1000);
        dealer_.next("2s 2h 3s 4d 5s 6s 7c");
        ask(s, "n:1");
        for (int step = 2; step < r.step; ++step)
            ask(s, "d:" + std::to_string(step));
        const auto e = fields(ask(s, "e:" + std::to_string(r.step)));
        EXPECT_EQ(e[14], r.unseen);
        EXPECT_EQ(e[15], std::to_string(r.step));
        EXPECT_EQ(credit(name), std::stoll(e[8]));
        EXPECT_EQ(ledgerCount("BET"), n == 1 ? 1 : n == 2 ? 3 : 6) << "bets " << r.bets;
    }
    expectMoneyAddsUp();
}

TEST_F(GameTest, LaterStepsBetWhatIsLeftAndAStepWithoutCreditOpensAll)
{
    addPlayer("ani", 25);
    const game::SessionId s = login("ani");
    ask(s, "b:481;ani");
    EXPECT_EQ(ask(s, "v:"), "h:25;0"); // the small rooms take what is left
    dealer_.next("2s 9h 3s 4d Jc 6s Kc");
    ask(s, "n:1"); // 10
    ask(s, "d:2"); // 10
    ask(s, "d:3"); // 5: all that is left
    EXPECT_EQ(credit("ani"), 0);
    const auto e = fields(ask(s, "d:4")); // nothing to bet: the result
    EXPECT_EQ(e[0], "e");
    EXPECT_EQ(e[15], "4");
    store::Stmt bets = db_->query("SELECT bet1, bet2, bet3, bet4 FROM rounds");
    ASSERT_TRUE(bets.step());
    EXPECT_EQ(bets.integer(2), 5);
    EXPECT_EQ(bets.integer(3), 0);
    expectMoneyAddsUp();
}

TEST_F(GameTest, RequestsOutOfOrderChangeNothing)
{
    const game::SessionId s = seated("ani", 481, 1000);
    for (const char* request : {"d:2", "d:3", "e:2", "f:ani;481;d", "g:ani;481;b"})
        EXPECT_TRUE(send(s, request).empty()) << request;
    ask(s, "n:1");
    for (const char* request : {"d:3", "d:4", "e:4", "d:1x", "d:0", "d:5", "d:-2", "d:99999999999999999999",
                                "d:abc", "f:ani;481;d", "g:ani;481;s"}) {
        const auto got = send(s, request);
        if (std::string(request) == "d:1x") // lenient number 1: the watchdog's repeat of step 1
            EXPECT_EQ(got.size(), 1u);
        else
            EXPECT_TRUE(got.empty()) << request;
    }
    // Credit cannot leave during a round: the answer carries the figures unchanged.
    EXPECT_EQ(ask(s, "w:10"), "w:900;90");
    EXPECT_TRUE(send(s, "n:1").size() == 1); // the repeat of step 1
    EXPECT_EQ(ledgerCount("BET"), 1);
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
