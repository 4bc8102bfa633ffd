// Logins whose password checks finish later (as on the hashing threads): the answer waits for
// its check and the session's later requests wait behind it, a refused login ends its
// connection, attempts are limited per address and in total, and unknown names cost as much
// as known ones.
#include "GameFixture.h"

#include "game/PasswordCheck.h"
#include "store/Accounts.h"

#include <QString>

namespace servertest {
namespace {

class LoginLimitTest : public GameTest
{
  protected:
    LoginLimitTest() { useSettings(); }
    void useSettings()
    {
        game_ = std::make_unique<game::Game>(
            *db_, transport_, dealer_, [this] { return now_; }, settings_);
        game_->setPasswordCheck(&check_);
    }
    // A new connection from an address that sends a login.
    game::SessionId attempt(const std::string& address, const std::string& name = "ani",
                            const std::string& password = "salah123")
    {
        const game::SessionId s = nextSession_++;
        game_->opened(s, address);
        game_->received(s, "i:" + name + ";" + password + ";36;m;kelvira");
        return s;
    }
    std::vector<std::string> words(game::SessionId s)
    {
        std::vector<std::string> out;
        for (const std::string& text : transport_.sent[s])
            if (!isPush(text))
                out.push_back(text.substr(0, text.find(':')));
        return out;
    }
    std::string only(game::SessionId s)
    {
        std::vector<std::string> got(transport_.sent[s].begin(), transport_.sent[s].end());
        std::erase_if(got, isPush);
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? std::string() : got.front();
    }

    HeldPasswordWork check_;
};

TEST_F(LoginLimitTest, TheAnswerWaitsForItsCheckAndTheRequestsBehindItWait)
{
    addPlayer("ani", 1000);
    addPlayer("budi", 1000);
    const game::SessionId budi = attempt("10.0.0.2", "budi", "rahasia1");
    check_.finishAll();
    ASSERT_EQ(words(budi), std::vector<std::string>{"i"});

    const game::SessionId ani = attempt("10.0.0.1", "ani", "rahasia1");
    game_->received(ani, "y:");
    game_->received(ani, "b:481;ani");
    EXPECT_TRUE(transport_.sent[ani].empty()); // nothing before the check is done
    EXPECT_EQ(ask(budi, "y:"), "y:");          // others are served meanwhile
    check_.finishAll();
    EXPECT_EQ(words(ani), (std::vector<std::string>{"i", "y", "b"})); // in the order sent
    EXPECT_EQ(transport_.sent[ani].back(), "b:1");
    EXPECT_FALSE(transport_.closed.count(ani));
}

TEST_F(LoginLimitTest, ARefusedLoginEndsItsConnectionAndWhatFollowsIsNeverChecked)
{
    addPlayer("ani", 1000);
    const game::SessionId s = attempt("10.0.0.1");
    for (int i = 0; i < 1000; ++i) // the rest of a flood written at once
        game_->received(s, "i:ani;salah" + std::to_string(i) + ";36;m;kelvira");
    EXPECT_EQ(check_.held.size(), 1u);
    check_.finishAll();
    EXPECT_EQ(only(s), "i:0;0;0;Username atau password salah");
    EXPECT_TRUE(transport_.closed.count(s));
    EXPECT_EQ(check_.started, 1);
}

TEST_F(LoginLimitTest, AFailureCountsAgainstTheNameEvenWhenItsConnectionLeftFirst)
{
    addPlayer("ani", 1000);
    for (int i = 0; i < 5; ++i) {
        const game::SessionId s = attempt("10.0.0." + std::to_string(i + 1));
        game_->closed(s);
        check_.finishAll();
    }
    const game::SessionId s = attempt("10.0.0.9", "ani", "rahasia1");
    EXPECT_TRUE(check_.held.empty()); // the name is locked: refused without a check
    EXPECT_EQ(only(s).rfind("i:0;0;0;Terlalu banyak", 0), 0u);
}

TEST_F(LoginLimitTest, ChecksAreLimitedPerAddressAndInTotalAndFailingAddressesAreRefused)
{
    settings_.loginChecks = 4;
    settings_.loginChecksPerAddress = 2;
    settings_.loginQueue = 3;
    settings_.loginFailuresPerAddress = 3;
    useSettings();
    addPlayer("ani", 1000);

    // Two checks per address and four in all; the others wait for their turn, three at most.
    std::vector<game::SessionId> waiting;
    for (const char* address :
         {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.2", "10.0.0.3", "10.0.0.4"})
        waiting.push_back(attempt(address));
    EXPECT_EQ(check_.held.size(), 4u);
    const game::SessionId busy = attempt("10.0.0.5");
    EXPECT_EQ(only(busy).rfind("i:0;0;0;Server sedang sibuk", 0), 0u);
    EXPECT_TRUE(transport_.closed.count(busy));
    check_.finishAll(); // the waiting three take their turn
    EXPECT_EQ(check_.held.size(), 3u);
    check_.finishAll();
    for (game::SessionId s : waiting)
        EXPECT_EQ(only(s), "i:0;0;0;Username atau password salah");

    // 10.0.0.1 failed three times: refused without a check for ten minutes.
    const int checks = check_.started;
    const game::SessionId locked = attempt("10.0.0.1", "ani", "rahasia1");
    EXPECT_EQ(check_.started, checks);
    EXPECT_EQ(only(locked).rfind("i:0;0;0;Terlalu banyak percobaan login dari alamat", 0), 0u);
    now_ += 600;
    const game::SessionId later = attempt("10.0.0.1", "ani", "rahasia1");
    check_.finishAll();
    EXPECT_EQ(only(later).rfind("i:2;", 0), 0u);
}

TEST_F(LoginLimitTest, UnknownAndMalformedNamesAreCheckedAtTheCostOfAKnownOne)
{
    addPlayer("ani", 1000);
    // The Argon2 parameters of a hash: "$argon2id$v=19$m=...,t=...,p=1$salt$hash".
    auto cost = [](const std::string& hash) { return QString::fromStdString(hash).section('$', 1, 3); };
    const std::string known = store::passwordHash(*db_, store::findAccount(*db_, "ani")->id);
    for (const char* name : {"ani", "tidakada", "a", "x!"}) {
        SCOPED_TRACE(name);
        const game::SessionId s = attempt("10.0.0.1", name);
        ASSERT_EQ(check_.held.size(), 1u);
        EXPECT_EQ(cost(check_.held.front().hash), cost(known));
        check_.finishAll();
        EXPECT_EQ(only(s), "i:0;0;0;Username atau password salah");
    }
}

} // namespace
} // namespace servertest
