// Logging in: the outcomes of "i", the failed-login lock, the update notice and a second login.
#include "GameFixture.h"

namespace servertest {
namespace {

// All rows run against one game and one account, so they build on each other: "ani" gets a single
// wrong password here, well short of the five failures that lock a name. The first row also shows
// that case and a trailing space in the name are ignored, and that its answer carries credit 0
// before balance 12500.
TEST_F(GameTest, LoginOutcomes)
{
    addPlayer("ani", 12500);
    const struct
    {
        const char* request;
        const char* answerStart;
    } rows[] = {
        {"i:Ani ;rahasia1;36;m;kelvira", "i:2;0;12500;Halo"},
        {"i:ani;salah123;36;m;kelvira", "i:0;0;0;Username atau password salah"},
        {"i:nobody;rahasia1;36;m;kelvira", "i:0;0;0;Username atau password salah"},
        {"i:ani;rahasia1;36;m;other", "i:3;0;0;"},
        {"i:ani;rahasia1;35;m;kelvira", "i:3;0;0;"},
        {"i:;;;;", "i:3;0;0;"},
        {"i:a;rahasia1;36;m;kelvira", "i:0;0;0;"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.request);
        const game::SessionId s = nextSession_++;
        game_->opened(s);
        const std::string answer = ask(s, r.request);
        EXPECT_EQ(answer.rfind(r.answerStart, 0), 0u) << answer;
        // Ends the session, so the next row's login does not meet one still open for the same
        // player.
        game_->closed(s);
    }
}

TEST_F(GameTest, AnOldVersionGetsTheUpdateNoticeWhenOneIsConfigured)
{
    settings_.updateUrl = "http://example.test/kelvira.exe";
    settings_.updateSize = 123456;
    settings_.updatePage = "http://example.test/update";
    // Built anew so that the game runs with the update settings changed above.
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    addPlayer("ani", 0);
    const game::SessionId s = nextSession_++;
    game_->opened(s);
    // The notice takes the place of the "i:" answer; without these settings an old version gets
    // "i:3", as in LoginOutcomes.
    EXPECT_EQ(ask(s, "i:ani;rahasia1;30;m;kelvira"),
              "au:http://example.test/kelvira.exe;123456;http://example.test/update");
}

TEST_F(GameTest, FiveFailuresLockTheNameForFiveMinutes)
{
    addPlayer("ani", 0);
    addPlayer("budi", 0);
    for (int i = 0; i < 5; ++i) {
        // The five failures fall 60 seconds apart, so the first is only 240 seconds old at the
        // last.
        now_ += 60;
        login("ani", "salah123");
    }
    const game::SessionId locked = login("ani");
    EXPECT_EQ(transport_.sent[locked].front().rfind("i:0;", 0), 0u);
    // Session ids count up by one, which lets the next line read budi's answer under locked + 1.
    EXPECT_EQ(login("budi"), locked + 1); // other names are not touched
    EXPECT_EQ(transport_.sent[locked + 1].front().rfind("i:2;", 0), 0u);
    // The clock has stood still since the fifth failure, so this is one second past the five
    // minutes.
    now_ += 301;
    const game::SessionId later = login("ani");
    EXPECT_EQ(transport_.sent[later].front().rfind("i:2;", 0), 0u);
}

TEST_F(GameTest, ASecondLoginClosesTheFirstWithANotice)
{
    addPlayer("ani", 1000);
    const game::SessionId first = login("ani");
    const game::SessionId second = login("ani");
    // Stops the test here if nothing was sent, since back() on an empty list is undefined.
    ASSERT_FALSE(transport_.sent[first].empty());
    const auto notice = fields(transport_.sent[first].back());
    EXPECT_EQ(notice[0], "u");
    EXPECT_EQ(notice[2], "2");
    EXPECT_TRUE(transport_.closed.count(first));
    EXPECT_FALSE(transport_.closed.count(second));
    game_->closed(first); // the old connection's end must not touch the new session
    EXPECT_EQ(ask(second, "y:"), "y:");
}

TEST_F(GameTest, OnlyLoginBeforeLoginAndNoSecondLoginAfter)
{
    addPlayer("ani", 1000);
    const game::SessionId s = nextSession_++;
    game_->opened(s);
    // Requests before the login get no answer but leave the session usable: the same one logs in
    // below.
    for (const char* request : {"y:", "a:500", "b:1;ani", "v:", "n:1", "his:"})
        EXPECT_TRUE(send(s, request).empty()) << request;
    EXPECT_EQ(ask(s, "i:ani;rahasia1;36;m;kelvira").rfind("i:2;", 0), 0u);
    EXPECT_TRUE(send(s, "i:ani;rahasia1;36;m;kelvira").empty());
}

} // namespace
} // namespace servertest
