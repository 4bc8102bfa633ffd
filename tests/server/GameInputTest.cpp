// Bad requests from a client: numbers that are negative, huge or not numbers, too many
// fields, long and binary texts, requests in every state. None may crash the server, move
// money, or stop the session from working.
#include "GameFixture.h"

#include "game/Messages.h"
#include "proto/Frame.h"
#include "store/Db.h"
#include "store/Tables.h"

#include <random>

namespace servertest {
namespace {

const std::vector<std::string>& hostileTexts()
{
    // Built on the first call and shared afterwards, as the list is walked again for every state
    // of the round.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t = {
            "",
            ":",
            ";;;;",
            "i:",
            "a:",
            "a:-500",
            "a:1e9",
            "a:500x",
            "b:;",
            "b:1;",
            "b:99999999999999999999;x",
            "c:",
            "c:-1",
            "c:abc",
            "d:",
            "d:;",
            "e:",
            "e:-4",
            "n:",
            "n:-13",
            "n:14",
            "n:nan",
            "v:1",
            "w:",
            "w:-1",
            "m:",
            "m:-1;x",
            "kk",
            "f:",
            "f:;;",
            "g:;;;",
            "his:1",
            "y:;;;",
            "x:1",
            "\x01\x02:\x03",
            std::string(6000, 'n') + ":1",
            "n:" + std::string(6000, '9'),
            "rb:",
            "rb:;;;;;;;;;;",
            "rb:" + std::string(6000, 'A'),
            "rx:",
            "l:",
            "l:;;",
            "l:ani;" + std::string(6000, 'x'),
            "o:;;",
            "p:",
            "p:-1000;",
            "p:1e9;x",
            "p:99999999999999999999;",
            "q:",
            "q:;;;",
            "q:ani;-500;;",
            "q:budi;500",
            "kdp:",
            "kdp:-1",
            "kdp:1e8",
            "kdp:" + std::string(6000, '9'),
            "bnc:x",
            "tbc:1",
            "s:",
            "s:;;",
            "s:ani;;" + std::string(6000, 'x'),
        };
        std::string many = "n:";
        // Each "1;" is a field, so the text is a valid word with about 30 of them.
        for (int i = 0; i < 30; ++i)
            many += "1;";
        t.push_back(many); // more than 25 fields
        return t;
    }();
    return texts;
}

TEST_F(GameTest, HostileRequestsInEveryStateChangeNoMoney)
{
    const game::SessionId s = seated("ani", 1, 1000000);
    ask(s, "v:");
    // The moves carry on from one another: each state plays the same round further, and the
    // hostile texts sent in between must leave it where it was, or the next moves would no longer
    // fit.
    const std::vector<std::string> states[] = {
        {},             // seated, no round
        {"n:1"},        // step 1
        {"d:2", "d:3"}, // step 3
        {"e:4"},        // result
    };
    for (const auto& moves : states) {
        for (const std::string& m : moves)
            send(s, m);
        // Taken after the moves, since "n:1" itself costs a bet. Balance and credit are added up,
        // so a request that merely shifts coins between account and seat is no failure, while one
        // that makes or loses coins is.
        const int64_t before = balance("ani") + credit("ani");
        const int bets = ledgerCount("BET");
        for (const std::string& text : hostileTexts()) {
            send(s, text);
            EXPECT_EQ(balance("ani") + credit("ani"), before) << text.substr(0, 40);
        }
        // Catches a bet that was taken and paid back, which the sum alone would not show.
        EXPECT_EQ(ledgerCount("BET"), bets);
        // ask() wants exactly one answer, so this fails if the session has stopped working after
        // the bad texts.
        EXPECT_EQ(ask(s, "y:"), "y:");
    }
    expectMoneyAddsUp();
}

TEST_F(GameTest, RandomRequestsKeepTheMoneyStraight)
{
    // Well-formed words with random fields, from two players at once.
    const game::SessionId a = seated("ani", 481, 100000);
    // The two tables are the ones named in the words below, so a stake or guess can be valid for
    // one player and a stranger's for the other.
    const game::SessionId b = seated("budi", 482, 100000);
    // A fixed seed, so that a failure comes back on the next run of the same build.
    std::mt19937 rng(7);
    // Some words carry name and table already, as random fields would hardly ever match them:
    // "f:ani;481;" with "d" is a proper stake, with "-1" a bad one.
    const char* words[] = {"n:",          "d:",          "e:", "f:ani;481;", "g:ani;481;",
                           "f:budi;482;", "g:budi;482;", "v:", "w:",         "m:481;",
                           "b:",          "a:",          "c:", "his:",       "y:"};
    const char* values[] = {"1", "2", "3", "4", "5", "d", "b", "s", "x", "-1", "0", "481", "482", "10", ""};
    for (int i = 0; i < 4000; ++i) {
        const std::string text =
            std::string(words[rng() % std::size(words)]) + values[rng() % std::size(values)];
        // Calls the game directly rather than through send(), so the loop below sees the texts of
        // both sessions, not just the sender's.
        game_->received(rng() % 2 ? a : b, text);
        for (const auto& [session, texts] : transport_.sent)
            for (const std::string& t : texts)
                ASSERT_LE(t.size(), static_cast<size_t>(frame::MaxPayload));
        // Emptied each round, so that every text is measured once and the record does not grow
        // over 4000 requests.
        transport_.sent.clear();
    }
    expectMoneyAddsUp();
}

TEST_F(GameTest, ListsAreTrimmedToOneFrame)
{
    // Room 50 has 170 tables: fill every seat with a 20-character name and every table with
    // ten marks, far more than one frame holds.
    for (int t = 181; t <= 350; ++t) {
        // 12 characters, 5 more and a three-digit table number make the 20. Over 170 tables the
        // names alone come to 3400 characters.
        const std::string name = "pemain nomor" + std::string(5, 'x') + std::to_string(t);
        const int64_t id = addPlayer(name, 0);
        // Seated straight through the store, without 170 logins; the list has to show players the
        // game never saw connect.
        store::takeSeat(*db_, t, id, now_);
        store::TableState table = *store::loadTable(*db_, t);
        table.marks = "BFJNRVZ^bf";
        store::saveTable(*db_, table);
    }
    addPlayer("ani", 0);
    const game::SessionId s = login("ani");
    const std::string list = ask(s, "a:50");
    EXPECT_LE(list.size(), static_cast<size_t>(frame::MaxPayload));
    // Every table's entry ends with this character, so the list was cut between entries and not
    // inside one.
    EXPECT_EQ(list.back(), '\r');
    EXPECT_EQ(list.find(".BF"), std::string::npos); // the marks went first
    // The first table still has its player's full name: the marks are given up, the name is not.
    EXPECT_NE(list.find("181.0.pemain nomorxxxxx181.3@=oGII6J./\r"), std::string::npos);
    // Special hands and history are trimmed the same way.
    std::vector<store::SpecialHand> hands(200,
                                          {now_, "NJ4Kf", std::string(20, 'z'), 200, 99999, "1|2|3|4|5|6|7"});
    const std::string special = game::out::specialHands(hands);
    EXPECT_LE(special.size(), static_cast<size_t>(frame::MaxPayload));
    // Each row ends with "7", so the last one kept is whole. 200 rows with 20-character names hold
    // at least 4000 characters before trimming.
    EXPECT_EQ(special.back(), '7');
}

} // namespace
} // namespace servertest
