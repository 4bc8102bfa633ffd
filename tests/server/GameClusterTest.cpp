// Two game processes on one database: pushes passed to the process that holds the player, a
// second login on the other process, and a process that dies with players seated.
#include "GameFixture.h"

#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Processes.h"
#include "store/Profiles.h"
#include "store/Tables.h"

#include "proto/MessageText.h"

namespace servertest {
namespace {

// Holds what the processes publish until the test lets it through, as a commit would.
class HeldBus : public game::Peers
{
  public:
    void publish(const std::string& message) override { held.push_back(message); }
    // Every listed process gets every message, the one that published it included, so a Game has
    // to pass over its own words. A null entry is skipped, which lets pass() run after a process
    // has been reset.
    void deliver(std::initializer_list<game::Game*> to)
    {
        std::vector<std::string> now;
        // Taken out before delivery: a message published from within fromPeer lands in the emptied
        // held and waits for the next deliver, instead of growing the vector being walked.
        now.swap(held);
        for (const std::string& m : now)
            for (game::Game* g : to)
                if (g)
                    g->fromPeer(m);
    }
    std::vector<std::string> held;
};

// Process 1 is game_ with the fixture's transport, process 2 is other_ with its own connection and
// transport. They share the database, the bus, the dealer and the clock, so nothing crosses
// between them by message until pass() is called.
class ClusterTest : public GameTest
{
  protected:
    ClusterTest()
    {
        // Replaces the Game built by the base constructor, which belonged to no cluster. The base
        // has also migrated the database already, so the second connection finds the schema in
        // place.
        game_ = std::make_unique<game::Game>(
            *db_, transport_, dealer_, [this] { return now_; }, settings_, game::Cluster{&bus_, 1});
        db2_ = std::make_unique<store::Db>(database_.address());
        other_ = std::make_unique<game::Game>(
            *db2_, transport2_, dealer_, [this] { return now_; }, settings_, game::Cluster{&bus_, 2});
    }
    // Lets every message published so far reach both processes.
    void pass() { bus_.deliver({game_.get(), other_.get()}); }

    game::SessionId loginOther(const std::string& name)
    {
        // Numbers come from the counter that login() uses too, so a session number never stands
        // for a connection on both processes.
        const game::SessionId s = nextSession_++;
        other_->opened(s);
        // Drops whatever opening the session sent, so that front() is the first text the login
        // brought.
        transport2_.sent[s].clear();
        other_->received(s, "i:" + name + ";rahasia1;36;mesin;kelvira");
        return s;
    }
    // Returns a copy of what is recorded so far; call it again after pass() to see texts that came
    // by the bus.
    std::vector<std::string> sentOther(game::SessionId s) const
    {
        const auto it = transport2_.sent.find(s);
        return it == transport2_.sent.end() ? std::vector<std::string>{}
                                            : std::vector<std::string>(it->second.begin(), it->second.end());
    }
    std::optional<int64_t> hungSince(const std::string& name)
    {
        // Both the account and the seat must exist, as neither result is checked before use. For a
        // seat that may have been freed, ask seatOf directly, as is done for budi below.
        return store::seatOf(*db_, store::findAccount(*db_, name)->id)->hungSince;
    }

    // Members are destroyed in reverse order, so the bus, the connection and the transport
    // declared before other_ outlive it.
    HeldBus bus_;
    std::unique_ptr<store::Db> db2_;
    RecordingTransport transport2_;
    std::unique_ptr<game::Game> other_;
};

TEST_F(ClusterTest, ATransferReachesTheRecipientOnTheOtherProcess)
{
    const int64_t ani = addPlayer("ani", 50000);
    store::setMobile(*db_, ani, "081234567890");
    addPlayer("budi", 1000);
    const game::SessionId a = login("ani");
    const game::SessionId b = loginOther("budi");
    EXPECT_EQ(fields(ask(a, "q:budi;5000;rahasia1;081234567890"))[1], "1");
    EXPECT_TRUE(bus_.held.size() == 1) << "published with the transfer's commit";
    pass();
    const std::vector<std::string> got = sentOther(b);
    ASSERT_FALSE(got.empty());
    const auto r = fields(got.back());
    EXPECT_EQ(r[0], "r");
    // 1000 of budi's own and the 5000 sent.
    EXPECT_EQ(r[2], "6000");
    EXPECT_EQ(balance("budi"), 6000);
}

TEST_F(ClusterTest, OperatorPushesReachPlayersWhereverTheyAre)
{
    addPlayer("ani", 1000);
    addPlayer("budi", 1000);
    const game::SessionId a = login("ani");
    const game::SessionId b = loginOther("budi");
    // Asked of process 1 for a player on process 2.
    EXPECT_TRUE(game_->pushBalance("budi", "Deposit masuk"));
    EXPECT_TRUE(game_->pushChatLock("budi", true));
    EXPECT_TRUE(game_->pushBonus("budi"));
    EXPECT_FALSE(game_->pushBalance("nobody", "x"));
    EXPECT_EQ(game_->announce("Turnamen"), 2) << "one here, one on the other process";
    // Addressed to budi alone, so the count is 1 where the announcement counted 2.
    EXPECT_EQ(game_->message("Server restart", "budi"), 1);
    pass();
    const std::vector<std::string> got = sentOther(b);
    auto has = [&](const std::string& prefix) {
        return std::any_of(got.begin(), got.end(),
                           [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("r:Deposit masuk;1000;"));
    EXPECT_TRUE(has("lc:0"));
    EXPECT_TRUE(has("bnc:0"));
    EXPECT_TRUE(has("t:Turnamen"));
    EXPECT_TRUE(has("m:0;Server restart"));
    // Checked before the ask below, which clears what ani's session has recorded.
    EXPECT_TRUE(std::any_of(transport_.sent[a].begin(), transport_.sent[a].end(),
                            [](const std::string& t) { return t == "t:Turnamen"; }));
    // A kick closes the connection there, and the seat hangs as after a drop.
    ASSERT_EQ(fields(ask(a, "b:1;ani"))[1], "1");
    // Asked of process 2 for a player on process 1, the other way round from the pushes above.
    EXPECT_TRUE(other_->kick("ani", "Dikeluarkan"));
    pass();
    EXPECT_TRUE(transport_.closed.count(a));
    // The transport only notes that a close was wanted, so the test itself reports the connection
    // as ended. Only then is ani's process expected to be cleared.
    game_->closed(a);
    EXPECT_FALSE(store::onlineProcess(*db_, store::findAccount(*db_, "ani")->id));
}

TEST_F(ClusterTest, ASecondLoginOnTheOtherProcessTakesTheSeatOver)
{
    const game::SessionId first = seated("ani", 1, 5000);
    dealer_.next("As 2h Ks 3d Qs Js Ts");
    // The round is opened and left unfinished, so there is something for the second login to
    // resume.
    ask(first, "n:7");
    const game::SessionId second = loginOther("ani");
    // Read before pass(), so process 1 has not yet heard of the takeover: the round has to come
    // from the database alone.
    EXPECT_EQ(fields(sentOther(second).front())[0], "j") << "the open round resumes there";
    pass();
    ASSERT_TRUE(transport_.closed.count(first));
    EXPECT_EQ(fields(transport_.sent[first].back())[0], "u");
    // The old connection ends after the takeover: the seat is the new one's, not hung.
    game_->closed(first);
    EXPECT_FALSE(hungSince("ani"));
    EXPECT_EQ(store::onlineProcess(*db_, store::findAccount(*db_, "ani")->id), 2);
    transport2_.sent[second].clear();
    // Playing on from process 2 shows that the round was really taken over and not merely
    // displayed.
    other_->received(second, "d:2");
    EXPECT_EQ(fields(sentOther(second).back())[0], "d");
}

TEST_F(ClusterTest, AWordAboutAnOlderLoginIsIgnored)
{
    addPlayer("ani", 1000);
    login("ani");                                  // on 1
    const game::SessionId two = loginOther("ani"); // 2 takes over: word to 1
    const game::SessionId back = login("ani");     // 1 again: word to 2
    pass();                                        // 1 hears 2's word only after its own login
    // Process 2's word told process 1 to drop the login that came before this one. Acting on the
    // account alone would close the newer connection, so the word must be matched to the login it
    // was about.
    EXPECT_FALSE(transport_.closed.count(back));
    // Process 1's word is still current when it arrives, since nobody logged in on 2 after it.
    EXPECT_TRUE(transport2_.closed.count(two));
    EXPECT_EQ(store::onlineProcess(*db_, store::findAccount(*db_, "ani")->id), 1);
}

TEST_F(ClusterTest, SeatsOfADeadProcessHangAndItsRoundsResumeElsewhere)
{
    const game::SessionId s = seated("ani", 1, 5000);
    seated("budi", 2, 0); // a seat without credit frees
    dealer_.next("As 2h Ks 3d Qs Js Ts");
    ask(s, "n:7");
    game_.reset(); // killed: nothing closed, nothing cleared
    now_ += 10;
    other_->peersTick();
    EXPECT_FALSE(hungSince("ani")) << "not yet taken for dead";
    now_ += 30;
    // 40 seconds after the reset, against 10 at the first tick: the silence allowed to a process
    // lies between the two.
    other_->peersTick();
    // The seat hangs from the tick that found the process dead, not from the moment it died, so
    // the player's time to return starts here.
    EXPECT_EQ(hungSince("ani"), now_);
    EXPECT_FALSE(store::seatOf(*db_, store::findAccount(*db_, "budi")->id));
    const game::SessionId back = loginOther("ani");
    EXPECT_EQ(fields(sentOther(back).front())[0], "j");
    EXPECT_FALSE(hungSince("ani"));
}

TEST_F(ClusterTest, HungCreditIsNotReturnedWhileThePlayerIsOnAnotherProcess)
{
    settings_.hangSeconds = 60;
    // Process 2 is built again with the 60 seconds, as its tick is the one that could return the
    // credit.
    other_ = std::make_unique<game::Game>(
        *db2_, transport2_, dealer_, [this] { return now_; }, settings_, game::Cluster{&bus_, 2});
    const game::SessionId s = seated("ani", 1, 5000);
    const int64_t onTable = credit("ani");
    // Marked hung by hand, as a stalled process's seat would be, while the player stays on 1.
    store::setHung(*db_, store::findAccount(*db_, "ani")->id, now_);
    // Twice the hang time, so only ani being online on process 1 can keep the credit on the seat.
    now_ += 120;
    other_->tick();
    EXPECT_EQ(credit("ani"), onTable);
    game_->closed(s);
}

TEST_F(ClusterTest, MalformedWordsFromPeersAreIgnored)
{
    addPlayer("ani", 1000);
    const game::SessionId a = login("ani");
    const int64_t id = store::findAccount(*db_, "ani")->id;
    const std::string acct = std::to_string(id);
    // A word is four parts split by tabs: sending process, kind, account and text. The rows break
    // one part at a time: too few parts, a sender that is no number, unknown kinds, an account
    // that is no number, the receiver's own number, an account that does not exist, and one too
    // large for 64 bits.
    const std::vector<std::string> words = {"",
                                            "2",
                                            "2\td\t" + acct,
                                            "x\td\t" + acct + "\thi",
                                            "2\tdd\t" + acct + "\thi",
                                            "2\td\tabc\thi",
                                            "2\tz\t" + acct + "\thi",
                                            "1\td\t" + acct + "\tfrom itself",
                                            "2\td\t999999\thi",
                                            "2\td\t99999999999999999999999\thi"};
    for (const std::string& m : words)
        game_->fromPeer(m);
    EXPECT_TRUE(transport_.sent[a].empty() || transport_.sent[a].back().rfind("from", 0) != 0);
    EXPECT_FALSE(transport_.closed.count(a));
    // The same shape with every part valid is delivered unchanged, so the rows above were not
    // refused merely because nothing gets through.
    game_->fromPeer("2\td\t" + acct + "\tr:hello;1000;");
    EXPECT_EQ(transport_.sent[a].back(), "r:hello;1000;");
}

} // namespace
} // namespace servertest
