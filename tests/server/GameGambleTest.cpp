// The double-up: stakes, guesses, limits and repeats.
#include "GameFixture.h"

#include <algorithm>
#include <vector>

namespace servertest {
namespace {

// A pair of aces at room 10 (one coin per credit): a win of 40 at a total bet of 40.
class GambleTest : public GameTest
{
  protected:
    game::SessionId winRound(const std::string& name = "ani", int table = 481)
    {
        const game::SessionId s = seated(name, table, 1000);
        dealer_.next("Ac 3d Ah 7s Kc 2d 8h");
        ask(s, "n:1");
        ask(s, "d:2");
        ask(s, "d:3");
        const auto e = fields(ask(s, "d:4"));
        EXPECT_EQ(e[1], "10");
        EXPECT_EQ(e[8], "100"); // 60 left + 40 won
        return s;
    }

    // The newest row of "his:": {bet, win, credit before, credit after}.
    std::vector<std::string> lastHistoryRow(game::SessionId s)
    {
        std::string rows = ask(s, "his:").substr(4);
        rows = rows.substr(0, rows.find('*'));
        std::vector<std::string> f;
        for (size_t at = 0; at <= rows.size();) {
            const size_t semi = std::min(rows.find(';', at), rows.size());
            f.push_back(rows.substr(at, semi - at));
            at = semi + 1;
        }
        return f.size() > 5 ? std::vector<std::string>(f.begin() + 2, f.begin() + 6) : f;
    }
};

TEST_F(GambleTest, StakesAndGuesses)
{
    const struct
    {
        const char* choice;
        const char* hidden;
        const char* guess;
        const char* outcome;
        int64_t creditAfterStake; // while the guess is due
        int64_t shown;            // field 3 of the answer
        int64_t creditAtEnd;      // after the next round opens (the stake collected)
        int64_t historyWin;       // the round's win in "his:" once the guess is answered
    } rows[] = {
        {"d", "8h", "b", "w", 60, 140, 140, 80}, // whole win, BIG on 8: doubled
        {"d", "7c", "b", "l", 60, 60, 60, 0},    // a seven loses both
        {"d", "7c", "s", "l", 60, 60, 60, 0},
        {"s", "As", "s", "w", 80, 120, 120, 60}, // half staked, SMALL on an ace: 20 kept, 40 won
        {"b", "BJ", "b", "l", 20, 20, 20, 0},    // doubled from the credit, the joker loses
        {"b", "Kd", "x", "x", 20, 100, 100, 40}, // taken without a guess
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.choice) + " " + r.hidden + " " + r.guess);
        const std::string name = "pemain" + std::to_string(++n);
        const std::string who = name + ";" + std::to_string(481 + n) + ";";
        const game::SessionId s = winRound(name, 481 + n);
        dealer_.next(r.hidden);
        dealer_.next("2c 3c 4c 5c 6c 9d");
        EXPECT_EQ(ask(s, "f:" + who + r.choice), "f:41|42|43|44|45|35");
        EXPECT_EQ(credit(name), r.creditAfterStake);
        const auto g = fields(ask(s, "g:" + who + r.guess));
        EXPECT_EQ(g[1], r.outcome);
        EXPECT_EQ(g[3], std::to_string(r.shown));
        // The history shows the round as the board left it, before any next round.
        EXPECT_EQ(lastHistoryRow(s), (std::vector<std::string>{"40", std::to_string(r.historyWin), "100",
                                                               std::to_string(r.shown)}));
        dealer_.next("2s 9h 3s 4d Jc 6s Kc");
        send(s, "n:1"); // collects a won stake
        EXPECT_EQ(credit(name) + 10, r.creditAtEnd);
    }
    expectMoneyAddsUp();
}

// The row and the hidden card come from two decks: a card shown in the row may still be the
// hidden one, so counting the row gains nothing.
TEST_F(GambleTest, TheHiddenCardHasItsOwnDeck)
{
    const game::SessionId s = winRound();
    dealer_.next("2c");
    dealer_.next("2c 3c 4c 5c 6c 9d");
    EXPECT_EQ(ask(s, "f:ani;481;d"), "f:41|42|43|44|45|35");
    const auto g = fields(ask(s, "g:ani;481;s"));
    EXPECT_EQ(g[1], "w");
    EXPECT_EQ(g[2], "41");
    expectMoneyAddsUp();
}

TEST_F(GambleTest, AWonStakeMayBeRaisedOrHalved)
{
    const game::SessionId s = winRound();
    ask(s, "v:"); // 200 on the table, the win of 40 included
    dealer_.next("9h");
    ask(s, "f:ani;481;d");
    EXPECT_EQ(fields(ask(s, "g:ani;481;b"))[3], "240"); // 160 and a stake of 80
    dealer_.next("Qd");
    ask(s, "f:ani;481;b"); // 80 more from the credit: a stake of 160
    EXPECT_EQ(credit("ani"), 80);
    EXPECT_EQ(fields(ask(s, "g:ani;481;b"))[3], "400"); // 80 and 320
    dealer_.next("2d");
    ask(s, "f:ani;481;s"); // half of 320 back on the credit
    EXPECT_EQ(credit("ani"), 240);
    EXPECT_EQ(fields(ask(s, "g:ani;481;s"))[3], "560");
    // 40 won, 80 + 160 staked from the credit, 160 back: 240 on the credit and 320 at stake.
    EXPECT_EQ(lastHistoryRow(s), (std::vector<std::string>{"40", "400", "100", "560"}));
    expectMoneyAddsUp();
}

TEST_F(GambleTest, RepeatsAndStrangersChangeNothing)
{
    const game::SessionId s = winRound();
    dealer_.next("8h");
    const std::string row = ask(s, "f:ani;481;d");
    EXPECT_EQ(ask(s, "f:ani;481;d"), row); // the same row again, no second stake
    EXPECT_TRUE(send(s, "f:ani;481;b").empty());
    EXPECT_TRUE(send(s, "g:budi;481;b").empty()); // another name
    EXPECT_TRUE(send(s, "g:ani;482;b").empty());  // another table
    EXPECT_TRUE(send(s, "g:ani;481;q").empty());  // no such choice
    const std::string guess = ask(s, "g:ani;481;b");
    EXPECT_EQ(ask(s, "g:ani;481;b"), guess);
    EXPECT_EQ(ledgerCount("STAKE"), 1);
    EXPECT_EQ(ledgerCount("GAMBLE_WIN"), 1);
    expectMoneyAddsUp();
}

TEST_F(GambleTest, LimitsAndRowsThatCannotBeGambled)
{
    // Room 500 (ten coins a credit, 50 a step): two credit moves allow a full bet of 200.
    const struct
    {
        const char* cards;
        const char* allowed; // the choices accepted, of d, b and s
    } rows[] = {
        {"Kd Kh 2c Ks 5d Kc 9s", "ds"}, // four of a kind: 10000, over the 5000 of "b"
        {"Kd Kh Ks Kc 5d 2c 9s", ""},   // MURNI doubles it to 20000: over every limit
        {"As Ks Qs Js Ts 2h 3d", ""},   // a royal flush is always collected
        {"Qd Qh 7c 7s Qs 2d 3c", "ds"}, // 1400: "b" needs 2800 on the table
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cards);
        const std::string name = "pemain" + std::to_string(++n);
        const game::SessionId s = seated(name, n, 100000);
        ask(s, "v:");
        dealer_.next(r.cards);
        ask(s, "n:1");
        ask(s, "d:2");
        ask(s, "d:3");
        ask(s, "d:4");
        // Refusals change nothing, so the choices are tried in turn until one is taken.
        for (const char* choice : {"b", "s", "d"}) {
            const bool accepted = !send(s, "f:" + name + ";" + std::to_string(n) + ";" + choice).empty();
            EXPECT_EQ(accepted, std::string(r.allowed).find(choice) != std::string::npos) << choice;
            if (accepted) {
                ask(s, "g:" + name + ";" + std::to_string(n) + ";x");
                break;
            }
        }
    }
    expectMoneyAddsUp();
}

} // namespace
} // namespace servertest
