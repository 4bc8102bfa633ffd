// Chat: a player's lines stored for the operator, the operator's name and lock after login,
// and the pushes the operator's side asks for.
#include "GameFixture.h"

#include "store/Accounts.h"
#include "store/Chat.h"
#include "store/Db.h"

namespace servertest {
namespace {

// Each test drives the game through texts and checks the outcome in two places: the rows in the
// store and the texts recorded by the transport.
class ChatTest : public GameTest
{
  protected:
    std::vector<std::string> storedLines()
    {
        // Each line becomes "player>text", so one string comparison covers both who spoke and what
        // was kept. Callers take back() as the newest line, so they rely on latestChat giving the
        // oldest first.
        std::vector<std::string> out;
        for (const store::ChatLine& l : store::latestChat(*db_, 0, 100))
            out.push_back(l.player + ">" + l.text);
        return out;
    }
};

TEST_F(ChatTest, APlayersLinesAreStoredAsTypedWithinBounds)
{
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    const std::string longLine(400, 'x');
    const struct
    {
        std::string request;
        const char* stored; // nullptr: nothing stored
    } rows[] = {
        {"s:ani;Operator;halo", "ani>halo"},
        {"s:ani;Operator; dua; kata ", "ani> dua; kata "}, // ";" is the player's
        {"s:ani;Operator;a>b", "ani>a>b"},
        {"s:ani;Operator;tab\there\x01", "ani>tabhere"},
        {"s:ani;Operator;" + longLine, nullptr}, // checked below: cut to 150
        {"s:ani;Operator;   ", nullptr},
        {"s:ani;Operator;", nullptr},
        {"s:ani", nullptr},
        {"s:", nullptr},
    };
    // Rows share one database, so stored lines pile up; count is the running total and rises only
    // for rows that must store something. The clock stands still meanwhile, so the default
    // chatLinesPerMinute has to let all five stored lines through.
    size_t count = 0;
    for (const auto& r : rows) {
        EXPECT_TRUE(send(s, r.request).empty()) << r.request;
        const std::vector<std::string> lines = storedLines();
        if (r.stored) {
            // Asserted rather than expected, since back() on an empty vector would be undefined.
            ASSERT_EQ(lines.size(), ++count);
            EXPECT_EQ(lines.back(), r.stored);
        } else if (r.request.size() > 300) {
            // Only the long row gets here: 15 characters of prefix and 400 of text make 415, the
            // other requests stay far below 300.
            ASSERT_EQ(lines.size(), ++count);
            EXPECT_EQ(lines.back(), "ani>" + longLine.substr(0, 150));
        } else {
            EXPECT_EQ(lines.size(), count) << r.request;
        }
    }
}

TEST_F(ChatTest, AFloodIsCutAndALockedPlayerIsNotHeard)
{
    settings_.chatLinesPerMinute = 3;
    // The limit is set first, so that the new Game is constructed with it.
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    const int64_t ani = addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    for (int i = 0; i < 5; ++i)
        send(s, "s:ani;Operator;baris " + std::to_string(i));
    EXPECT_EQ(storedLines().size(), 3u);
    // More than a minute later the three earlier lines no longer count against the limit.
    now_ += 61;
    send(s, "s:ani;Operator;lagi");
    EXPECT_EQ(storedLines().size(), 4u);
    // Written straight to the store while ani is logged in, so the lock has to work without a new
    // login. Only "lagi" was sent in this minute, one of three allowed, so the limit cannot be
    // what drops the next line.
    store::setChatLocked(*db_, ani, true);
    send(s, "s:ani;Operator;terkunci");
    EXPECT_EQ(storedLines().size(), 4u);
}

TEST_F(ChatTest, TheLoginNamesTheOperatorAndTellsALock)
{
    // ">" parts the name from the text in an "s:" push, so a name holding one must reach the
    // client with a space instead.
    settings_.chatOperator = "Sinta>CS";
    game_ = std::make_unique<game::Game>(
        *db_, transport_, dealer_, [this] { return now_; }, settings_);
    const int64_t ani = addPlayer("ani", 0);
    const game::SessionId open = login("ani");
    EXPECT_EQ(transport_.sent[open][1], "ma:Sinta CS");
    // The login's answer and "ma:" only: without a lock no "lc:" is sent.
    EXPECT_EQ(transport_.sent[open].size(), 2u);
    store::setChatLocked(*db_, ani, true);
    const game::SessionId locked = login("ani");
    EXPECT_EQ(std::vector<std::string>(transport_.sent[locked].begin() + 1, transport_.sent[locked].end()),
              (std::vector<std::string>{"ma:Sinta CS", "lc:0"}));
}

TEST_F(ChatTest, TheOperatorsPushesReachOnlyOnlinePlayers)
{
    addPlayer("ani", 2500);
    addPlayer("budi", 0);
    const game::SessionId s = login("ani");
    transport_.sent[s].clear();
    // "ANI" finds the account added as "ani". The ";" in the text would end the field early, so it
    // arrives as a comma.
    EXPECT_TRUE(game_->pushChat("ANI", "Sinta", "halo; apa kabar?"));
    EXPECT_TRUE(game_->pushChatLock("ani", true));
    EXPECT_TRUE(game_->pushChatLock("ani", false));
    EXPECT_TRUE(game_->pushBalance("ani", "Deposit diterima"));
    // budi has an account but no session, siapa below has no account; both give false.
    EXPECT_FALSE(game_->pushChat("budi", "Sinta", "halo"));
    EXPECT_FALSE(game_->pushBalance("siapa", "x"));
    const std::deque<std::string> expected = {"s:Sinta>halo, apa kabar?;", "lc:0", "lc:1",
                                              "r:Deposit diterima;2500;"};
    EXPECT_EQ(transport_.sent[s], expected);
    EXPECT_TRUE(transport_.sent[s + 1].empty());
}

TEST_F(ChatTest, RepliesToAnOfflinePlayerWaitForTheNextLoginAndShowOnce)
{
    const int64_t ani = addPlayer("ani", 0);
    // Two replies while ani is away, stored as the operator's side stores them.
    store::addChatLine(*db_, ani, false, "Sinta", "deposit sudah masuk", now_);
    store::addChatLine(*db_, ani, false, "Sinta>CS", "ada lagi?", now_ + 1);
    // The line is already stored, and this failed push must not add another copy: the login below
    // brings "ada lagi?" once.
    EXPECT_FALSE(game_->pushChat("ani", "Sinta", "ada lagi?"));

    const game::SessionId first = login("ani");
    const std::vector<std::string> after(transport_.sent[first].begin() + 1, transport_.sent[first].end());
    EXPECT_EQ(after, (std::vector<std::string>{"ma:Operator", "s:Sinta>deposit sudah masuk;",
                                               "s:Sinta CS>ada lagi?;"}));

    // Shown once: the next login brings none of them again.
    const game::SessionId second = login("ani");
    EXPECT_EQ(transport_.sent[second].size(), 2u);

    // A reply while online goes out at once and is not repeated at the next login.
    transport_.sent[second].clear();
    store::addChatLine(*db_, ani, false, "Sinta", "sama-sama", now_ + 2);
    // A push that gets through must also count the stored line as shown, or the third login would
    // bring three texts instead of two.
    EXPECT_TRUE(game_->pushChat("ani", "Sinta", "sama-sama"));
    EXPECT_EQ(transport_.sent[second], std::deque<std::string>{"s:Sinta>sama-sama;"});
    const game::SessionId third = login("ani");
    EXPECT_EQ(transport_.sent[third].size(), 2u);
}

} // namespace
} // namespace servertest
