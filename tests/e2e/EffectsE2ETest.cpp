// The double-up and the resume of an unfinished table, played with the keys against a real
// kelvira-server; every settled figure is compared with the server's database.
#include "E2EFixture.h"

#include "table/Controls.h"

using namespace Controls;

class EffectsE2E : public E2EFixture
{
  protected:
    Globals& g() { return ctx->g; }
    GameState& s() { return ctx->game; }
    TableGame& t() { return ctx->table(); }

    void key(int k) { keyDown(*ctx, k, t().KeyHooks); }

    // Joins the first free table of the room of 10 and puts 100 credit on it.
    void sitDown()
    {
        g().RoomValue = 10;
        Global::SendCommand(*ctx, "a:10");
        ASSERT_TRUE(ClientHarness::waitFor([&] { return g().TableList.size() > 1; }));
        size_t row = 1;
        while (row < g().TableList.size() && !g().TableList[row].Occupant.empty())
            ++row;
        ASSERT_LT(row, g().TableList.size());
        g().SelectedTableRow = g().JoiningTableRow = static_cast<int>(row);
        g().Busy = true;
        Global::SendCommand(*ctx, "b:" + g().TableList[row].TableNo + ";budi");
        ASSERT_TRUE(ClientHarness::waitFor([&] { return s().AtTable; }));
        topUp();
    }

    void topUp()
    {
        while (g().TableCredit < 40)
            t().credit.AddCredit();
    }

    // Between rounds: step 1, no round open, nothing pending, input taken.
    bool ready() { return inputAllowed(*ctx) && s().Step == 1 && !s().RoundActive && !g().WinPending; }

    // Bets the steps from..to with the bet key, each dealt when its cards are in.
    void bet(int from, int to)
    {
        for (int step = from; step <= to; ++step) {
            ASSERT_TRUE(ClientHarness::waitFor([&] { return inputAllowed(*ctx) && s().Step == step; }, 10000))
                << "step " << step;
            key(vk::B);
        }
    }

    // After the result: the last card shown, automatic transfers and a jackpot run over.
    void settle()
    {
        ASSERT_TRUE(ClientHarness::waitFor([&] { return s().ResultState == 2; }, 10000));
        ASSERT_TRUE(ClientHarness::waitFor(
            [&] { return !t().transfer.TimerTransfer.isActive() && !s().JackpotHit && !g().Busy; }, 60000));
    }

    // Collects a waiting win (skipping the count) and waits for the next round.
    void collect()
    {
        key(vk::Enter);
        ASSERT_TRUE(ClientHarness::waitFor([&] { return s().WinCounted || !g().WinPending; }, 5000));
        key(vk::Enter);
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !g().WinPending; }, 30000));
    }

    void expectServerMoney(const char* when)
    {
        ASSERT_TRUE(ClientHarness::waitFor([&] { return ready(); }, 10000)) << when;
        EXPECT_EQ(serverMoney(), std::make_pair(static_cast<long long>(g().Balance),
                                                static_cast<long long>(g().TableCredit)))
            << when;
    }

    // The connection drops (the program is gone); the player starts again and logs in.
    void dropAndLogIn()
    {
        ctx.reset();
        newClient();
        login();
        ASSERT_TRUE(s().AtTable);
    }

    // The server settles a collected stake with the player's next request: one more round,
    // then the figures must agree.
    void playARoundAndCompare(const char* when)
    {
        ASSERT_TRUE(ClientHarness::waitFor([&] { return ready(); }, 10000)) << when;
        topUp();
        bet(1, 4);
        settle();
        if (g().WinPending)
            collect();
        expectServerMoney(when);
    }

    // Plays rounds until a win waits for the player (bounded); false when none came.
    bool playUntilAWinWaits()
    {
        for (int round = 0; round < 80; ++round) {
            if (!ClientHarness::waitFor([&] { return ready(); }, 10000))
                return false;
            topUp();
            bet(1, 4);
            settle();
            if (g().WinPending)
                return true;
            expectServerMoney("after a lost round");
        }
        return false;
    }
};

TEST_F(EffectsE2E, AWonRoundIsGambledAndCollected)
{
    login();
    sitDown();
    bool collectedAWonGuess = false;
    int gambles = 0;
    for (int attempt = 0; attempt < 40 && !collectedAWonGuess; ++attempt) {
        ASSERT_TRUE(playUntilAWinWaits());
        const int32_t win = s().WinCounter;
        key(vk::C); // the whole win at stake
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !g().Busy; }, 5000));
        ASSERT_TRUE(s().GambleActive);
        EXPECT_EQ(s().GambleStake, win);
        key(attempt % 2 ? vk::X : vk::V); // SMALL or BIG
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !g().Busy; }, 5000));
        ++gambles;
        if (s().GambleWon) {
            EXPECT_EQ(s().GambleStake, 2 * win);
            collect();
            EXPECT_EQ(g().TableCredit, s().PendingCredit);
            collectedAWonGuess = true;
            playARoundAndCompare("in the round after collecting a won guess");
        } else {
            EXPECT_EQ(s().GambleStake, 0);
            expectServerMoney("after a lost guess");
        }
    }
    EXPECT_TRUE(collectedAWonGuess) << gambles << " gambles";
}

TEST_F(EffectsE2E, ARoundDroppedBetweenItsStepsIsResumedByLoggingInAgain)
{
    login();
    sitDown();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return ready(); }, 10000));
    bet(1, 2);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return inputAllowed(*ctx) && s().Step == 3; }, 10000));
    const auto cards = s().TableCards;
    const auto bets = s().StepBet;
    const int table = g().CurrentTableNo;

    dropAndLogIn();
    EXPECT_EQ(g().CurrentTableNo, table);
    EXPECT_EQ(s().Step, 3);
    EXPECT_EQ(s().StepBet, bets);
    for (size_t p : {0u, 2u, 4u})
        EXPECT_EQ(s().TableCards[p], cards[p]) << p;
    EXPECT_TRUE(s().RoundActive);
    EXPECT_EQ(serverMoney(),
              std::make_pair(static_cast<long long>(g().Balance), static_cast<long long>(g().TableCredit)));

    // The round goes on and ends with the server's figures.
    bet(3, 4);
    settle();
    if (g().WinPending)
        collect();
    expectServerMoney("after the resumed round");
}

TEST_F(EffectsE2E, AWaitingWinAndADoubleUpAreResumedByLoggingInAgain)
{
    login();
    sitDown();
    ASSERT_TRUE(playUntilAWinWaits());
    const int32_t win = s().WinCounter;
    const uint8_t hand = s().HandCode;

    // The result is known and the win waits: pg.
    dropAndLogIn();
    ASSERT_TRUE(ClientHarness::waitFor(
        [&] { return !t().transfer.TimerTransfer.isActive() && !s().JackpotHit; }, 60000));
    EXPECT_TRUE(g().WinPending);
    EXPECT_EQ(s().HandCode, hand);
    EXPECT_EQ(s().WinCounter, win);
    EXPECT_EQ(serverMoney(),
              std::make_pair(static_cast<long long>(g().Balance), static_cast<long long>(s().PendingCredit)));

    // The win goes into a double-up, and the connection drops before the guess: k.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return inputAllowed(*ctx); }, 10000));
    key(vk::C);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !g().Busy && s().GambleActive; }, 5000));
    dropAndLogIn();
    EXPECT_TRUE(s().GambleActive);
    EXPECT_FALSE(s().GambleWon);
    EXPECT_EQ(s().GambleStake, win);
    EXPECT_EQ(s().HandCode, hand);
    EXPECT_EQ(serverMoney(),
              std::make_pair(static_cast<long long>(g().Balance), static_cast<long long>(g().TableCredit)));

    // The guess after the resume; a won stake is collected.
    key(vk::V);
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !g().Busy; }, 5000));
    if (s().GambleWon) {
        collect();
        playARoundAndCompare("in the round after collecting a resumed double-up");
    } else {
        expectServerMoney("after losing a resumed double-up");
    }
}
