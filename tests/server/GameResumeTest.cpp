// Dropping and coming back: hung credit, the resume messages, the hang and idle limits,
// and leaving the table.
#include "GameFixture.h"

#include "store/Db.h"
#include "store/Tables.h"

namespace servertest {
namespace {

TEST_F(GameTest, ARoundInItsStepsResumesWithTheCardsDealtSoFar)
{
    game::SessionId s = seated("ani", 1, 5000); // room 500: ten coins a credit
    dealer_.next("As 2h Ks 3d Qs Js Ts");
    ask(s, "n:7");
    ask(s, "d:2");
    game_->closed(s);
    s = login("ani");
    const auto j = fields(transport_.sent[s].front());
    ASSERT_EQ(j[0], "j");
    EXPECT_EQ(j[1], "1");
    EXPECT_EQ(j[2], "1|0|13|0|12|0|0"); // positions 0, 2 and 4 only
    EXPECT_EQ(j[3], "500");
    EXPECT_EQ(j[4], "500");
    EXPECT_EQ(j[5], "0");
    EXPECT_EQ(j[7], "7");
    EXPECT_EQ(j[8], "0"); // 1000 on the table, two bets of 500
    EXPECT_EQ(j[9], "4000");
    EXPECT_EQ(j[14], "500");
    EXPECT_EQ(j[15], "Halo");
    // Play goes on with the ordinary requests: no credit left, so step 3 opens everything.
    const auto e = fields(ask(s, "d:3"));
    EXPECT_EQ(e[1], "1");
    EXPECT_EQ(e[15], "3");
    expectMoneyAddsUp();
}

TEST_F(GameTest, AResultNotCollectedResumesAsPg)
{
    game::SessionId s = seated("ani", 481, 1000);
    dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
    for (const char* r : {"n:1", "d:2", "d:3", "d:4"})
        ask(s, r);
    game_->closed(s);
    s = login("ani");
    const auto pg = fields(transport_.sent[s].front());
    ASSERT_EQ(pg[0], "pg");
    EXPECT_EQ(pg[2], "40|29|14|7|52|28|21");
    EXPECT_EQ(pg[8], "100"); // the credit with the win
    EXPECT_EQ(pg[15], "10");
    EXPECT_EQ(pg[16], "2|6");
    EXPECT_EQ(pg[22], "60"); // the credit before the result
    EXPECT_EQ(pg[23], "Halo");
    ask(s, "n:1"); // collected: a new round
    expectMoneyAddsUp();
}

TEST_F(GameTest, ADoubleUpWithItsGuessDueResumesAsK)
{
    game::SessionId s = seated("ani", 481, 1000);
    dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
    for (const char* r : {"n:1", "d:2", "d:3", "d:4"})
        ask(s, r);
    dealer_.next("Kh"); // the hidden card's deck, then the row's
    dealer_.next("2c 3c 4c 5c 6c 9d");
    ask(s, "f:ani;481;d");
    game_->closed(s); // dropped while the guess is due
    s = login("ani");
    const auto k = fields(transport_.sent[s].front());
    ASSERT_EQ(k[0], "k");
    EXPECT_EQ(k[2], "41|42|43|44|45|35");
    EXPECT_EQ(k[8], "60");  // the credit without the stake
    EXPECT_EQ(k[15], "40"); // the stake
    EXPECT_EQ(k[16], "10");
    const auto g = fields(ask(s, "g:ani;481;s"));
    EXPECT_EQ(g[1], "l"); // Kh was BIG
    EXPECT_EQ(g[3], "60");
    expectMoneyAddsUp();
}

// A won stake is on the player's screen as credit: however the player leaves with the seat
// kept (the quit menu and the close box end the connection, "kk:" asks the server to), the
// next login finds it as table credit, not as a gamble again.
TEST_F(GameTest, LeavingAfterAWonGuessKeepsTheStakeAsCredit)
{
    const struct
    {
        const char* how;
        bool kk;
    } ways[] = {{"the connection ends", false}, {"kk:", true}};
    int table = 481;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const std::string name = "pemain" + std::to_string(table);
        const std::string who = name + ";" + std::to_string(table) + ";";
        game::SessionId s = seated(name, table, 1000);
        dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
        for (const char* r : {"n:1", "d:2", "d:3", "d:4"})
            ask(s, r);
        dealer_.next("Kh"); // the hidden card's deck, then the row's
        dealer_.next("2c 3c 4c 5c 6c 9d");
        ask(s, "f:" + who + "d");
        EXPECT_EQ(fields(ask(s, "g:" + who + "b"))[3], "140"); // 60 and a stake of 80
        if (way.kk) {
            send(s, "kk:" + name);
            EXPECT_TRUE(transport_.closed.count(s));
        }
        game_->closed(s);
        s = login(name);
        const auto i = fields(transport_.sent[s].front());
        EXPECT_EQ(i[0] + ";" + i[1] + ";" + i[2] + ";" + i[3], "i;4;140;900"); // all of it as credit
        EXPECT_EQ(i[5], std::to_string(table));
        ++table;
    }
    expectMoneyAddsUp();
}

TEST_F(GameTest, HungCreditWithoutARoundComesBackAtItsTable)
{
    game::SessionId s = seated("ani", 251, 1000); // room 50
    game_->closed(s);
    s = login("ani");
    EXPECT_EQ(transport_.sent[s].front(), "i:4;100;900;Halo;251;50;20000;5000;2000;500");
    EXPECT_EQ(ask(s, "b:251;ani"), "b:1");
    // Without credit the seat is not kept.
    EXPECT_EQ(ask(s, "w:10"), "w:1000;0");
    game_->closed(s);
    s = login("ani");
    EXPECT_EQ(transport_.sent[s].front(), "i:2;0;1000;Halo");
}

TEST_F(GameTest, HungCreditReturnsToTheBalanceAfterItsTime)
{
    const game::SessionId s = seated("ani", 481, 1000);
    dealer_.next("2s 9h 3s 4d Jc 6s Kc");
    ask(s, "n:1");
    game_->closed(s);
    now_ += settings_.hangSeconds - 10;
    game_->tick();
    EXPECT_EQ(credit("ani"), 90);
    now_ += 20;
    game_->tick();
    EXPECT_EQ(credit("ani"), 0);
    EXPECT_EQ(balance("ani"), 990); // the round was ended without further bets
    EXPECT_EQ(ledgerCount("HANG_RETURN"), 1);
    const game::SessionId again = login("ani");
    EXPECT_EQ(transport_.sent[again].front(), "i:2;0;990;Halo");
    expectMoneyAddsUp();
}

TEST_F(GameTest, SeatsOfAKilledServerHangFromTheNextStart)
{
    seated("ani", 481, 1000); // credit on the table: it hangs
    seated("budi", 482, 0);   // nothing on it: the seat frees
    // A new server on the same database, the old one gone without closing anything.
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    EXPECT_FALSE(store::seatAt(*db_, 482));
    now_ += settings_.hangSeconds + 1;
    game_->tick();
    EXPECT_EQ(credit("ani"), 0);
    EXPECT_EQ(balance("ani"), 1000);
    expectMoneyAddsUp();
}

TEST_F(GameTest, ASeatedPlayerWithoutARoundGetsTheIdleNoticeOnce)
{
    const game::SessionId s = seated("ani", 481, 1000);
    now_ += settings_.idleSeconds - 1;
    game_->tick();
    EXPECT_TRUE(transport_.sent[s].empty() || transport_.sent[s].back() != "wg:");
    now_ += 2;
    transport_.sent[s].clear();
    game_->tick();
    game_->tick();
    EXPECT_EQ(std::count(transport_.sent[s].begin(), transport_.sent[s].end(), "wg:"), 1);
    send(s, "kk:ani");
    EXPECT_TRUE(transport_.closed.count(s));
}

TEST_F(GameTest, LeavingNeedsAnEmptyTableAndNoRound)
{
    const game::SessionId s = seated("ani", 481, 1000);
    EXPECT_EQ(fields(ask(s, "m:481;ani"))[1], "0");
    dealer_.next("2s 9h 3s 4d Jc 6s Kc");
    ask(s, "n:1");
    EXPECT_EQ(ask(s, "m:481;ani"), "m:0;Ronde belum selesai, buka semua kartu terlebih dahulu");
    ask(s, "e:2");
    EXPECT_EQ(ask(s, "w:10"), "w:990;0");
    EXPECT_EQ(fields(ask(s, "m:481;ani"))[1], "1");
    EXPECT_EQ(ask(s, "a:10").substr(0, 21), "a:481.2..3@=oGII6J./\r");
}

TEST_F(GameTest, JoiningTables)
{
    addPlayer("ani", 1000);
    addPlayer("budi", 1000);
    const game::SessionId a = login("ani");
    const game::SessionId b = login("budi");
    EXPECT_EQ(ask(a, "b:481;ani"), "b:1");
    EXPECT_EQ(ask(a, "b:481;ani"), "b:1"); // again: still hers
    const std::string refused = ask(b, "b:481;budi");
    EXPECT_EQ(refused.substr(0, 4), "b:0\r");
    EXPECT_NE(refused.find("481.0.ani."), std::string::npos); // a fresh list shows her there
    for (const char* bad : {"b:0;budi", "b:601;budi", "b:-5;budi", "b:abc;budi", "b:"})
        EXPECT_EQ(ask(b, bad), "b:0\rMeja yang diminta tidak ada") << bad;
    EXPECT_EQ(ask(b, "b:482;budi"), "b:1");
    EXPECT_EQ(ask(b, "b:483;budi"), "b:1"); // no credit yet: moving is fine
    ask(b, "v:");
    EXPECT_EQ(ask(b, "b:484;budi").substr(0, 4), "b:0\r"); // credit must be taken off first
}

TEST_F(GameTest, SpecialHandsMarksAndHistory)
{
    addPlayer("budi", 0);
    const game::SessionId watcher = login("budi");
    const game::SessionId s = seated("ani", 481, 1000);
    dealer_.next("Kd Kh Ks Kc 5d 2c 9s");
    for (const char* r : {"n:1", "d:2", "d:3"})
        ask(s, r);
    transport_.sent[watcher].clear();
    ask(s, "d:4");
    ASSERT_EQ(transport_.sent[watcher].size(), 1u);
    EXPECT_EQ(transport_.sent[watcher].front(), "t:Selamat! ani dapat 4K MURNI di meja 481 ");
    const std::string list = ask(s, "a:10");
    EXPECT_EQ(list.substr(0, 25), "a:481.0.ani.3@?oGII6J.^\r4");
    const auto special = ask(s, "c:481");
    EXPECT_NE(special.find("#NJ4K1#ani#40#4100#"), std::string::npos) << special;
    EXPECT_EQ(special.substr(special.size() - 25), "#4100#39|26|13|52|31|41|9");
    const std::string history = ask(s, "his:");
    EXPECT_EQ(history.substr(history.find(';')), ";481;40;4100;100;4160;39|26|13|52|31|41|9;4|1");
    EXPECT_EQ(ask(s, "c:999"), "c:");
}

} // namespace
} // namespace servertest
