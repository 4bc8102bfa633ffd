#include "E2EFixture.h"

#include "table/Controls.h"

using namespace Controls;

TEST_F(E2EFixture, LobbyJoinCreditRoundCollectCancelAndLeave)
{
    login();
    AppContext& c = *ctx;
    Globals& g = c.g;
    GameState& s = c.game;
    EXPECT_EQ(g.Balance, 100000);

    // The lobby of the room of 10: the list arrives and the first free table is joined.
    size_t row = 0;
    joinFreeTableOfTen(row);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(g.CurrentTableNo, std::stoi(g.TableList[row].TableNo));
    EXPECT_EQ(s.MaxBet, 10);
    EXPECT_FALSE(s.PlayMode); // no credit: attract mode

    // Credit onto the table.
    c.table().credit.AddCredit();
    EXPECT_EQ(g.TableCredit, 100);
    EXPECT_EQ(g.Balance, 99900);
    EXPECT_TRUE(s.PlayMode);
    EXPECT_EQ(serverMoney(), std::make_pair(99900LL, 100LL));

    // Rounds with the keys until one wins (bounded), each checked against the server.
    bool won = false;
    for (int round = 0; round < 40 && !won && g.TableCredit >= 40; ++round) {
        ASSERT_TRUE(
            ClientHarness::waitFor([&] { return inputAllowed(c) && s.PlayMode && s.Step == 1; }, 10000));
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(ClientHarness::waitFor([&] { return inputAllowed(c) && s.Step == step; }, 10000))
                << "round " << round << " step " << step;
            keyDown(c, vk::B);
        }
        ASSERT_TRUE(ClientHarness::waitFor([&] { return s.ResultState == 2; }, 10000));
        if (g.WinPending) {
            won = true;
            collectWin();
            if (HasFatalFailure())
                return;
        }
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !c.table().round.Timer_Temp.isActive(); }, 5000));
        EXPECT_EQ(serverMoney(),
                  std::make_pair(static_cast<long long>(g.Balance), static_cast<long long>(g.TableCredit)))
            << "round " << round;
    }

    // Credit back and leave the table.
    ASSERT_TRUE(c.table().credit.CancelCredit());
    EXPECT_EQ(g.TableCredit, 0);
    EXPECT_EQ(serverMoney(), std::make_pair(static_cast<long long>(g.Balance), 0LL));
    const long long finalBalance = g.Balance;
    boxes.clear();
    Global::SendCommand(c, "m:" + std::to_string(g.CurrentTableNo) + ";budi");
    ASSERT_TRUE(ClientHarness::waitFor([&] { return c.programEnded(); }, 5000));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(serverMoney().first, finalBalance);
}
