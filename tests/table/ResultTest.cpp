/*
 * Feeds "e" result messages straight to the dispatcher for a table already at step 4 and checks
 * what they leave in the game state and the fake view. A loss takes over the server's credit and
 * balance at once, while a win keeps its credit in PendingCredit. After the dispatch ResultState
 * is 1; finishDealing then ticks out the remaining cards by hand and brings it to 2. Tests that
 * look at dimming, WinPending or the timers after the deal therefore call it first.
 */
#include "TableFixture.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"

#include <map>

// A round at step 4 with its bets placed, waiting for the result.
class Result : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        join(500, 1000);
        s.Step = 4;
        // Steps count from 1, so entry 0 stays 0; the four bets add up to 40, the base of the wins
        // expected below.
        s.StepBet = {0, 10, 10, 10, 10};
        s.RoundActive = true;
        s.TableCards = {1, 2, 3, 4, 5, 6, 0};
    }
    // Ticks the draw timer directly instead of waiting for it. The number of ticks equals
    // CardsToDeal, so the last one completes the deal.
    void finishDealing()
    {
        table().round.NextCardSlot = 6;
        table().round.CardsToDeal = 3;
        for (int i = 0; i < 3; ++i)
            table().round.Timer_DrawCard_Timer();
    }
};

TEST_F(Result, SpareCardsOfAWinAreDimmedAtTheEnd)
{
    // Spare positions arrive counted from 1, so "3|6" means holders 2 and 5. Row 9 pays 1 x 40.
    MessageHandler::Dispatch(
        ctx, result({{1, "9"}, {2, "3|6"}, {8, "11000"}, {9, "5000"}, {13, "0"}, {14, "1|2|7"}, {15, "4"}}));
    EXPECT_EQ(s.HandCode, 9);
    EXPECT_EQ(s.SpareCard[1], 2);
    EXPECT_EQ(s.SpareCard[2], 5);
    EXPECT_EQ(s.WinCounter, 40);
    EXPECT_EQ(s.PendingCredit, 1100); // server amount / 10 in a room of 500
    EXPECT_EQ(s.TableCards[6], 7);
    finishDealing();
    EXPECT_EQ(s.ResultState, 2);
    EXPECT_TRUE(g.WinPending);
    EXPECT_EQ(view.holders[2].brightness, -70);
    EXPECT_EQ(view.holders[5].brightness, -70);
    EXPECT_EQ(view.holders[0].brightness, 0);
    EXPECT_TRUE(table().attract.TimerBlink.isActive());
    EXPECT_FALSE(table().round.Timer_Temp.isActive()); // the win waits
}

TEST_F(Result, MurniDoublesTheTopRowsOnly)
{
    struct Case
    {
        const char* row;
        int win;
        bool pure;
    };
    // Both rows get field 12 set, but only row 2 is doubled, to 16000; row 6 pays its plain 200.
    const Case cases[] = {{"2", 200 * 40 * 2, true}, {"6", 5 * 40, false}};
    for (const Case& c : cases) {
        // A step accepts one result, so without this reset the second case would be ignored. The
        // panel flag would likewise still be set from the first.
        s.StepAnswered = {};
        s.ShowHandPanel = false;
        MessageHandler::Dispatch(
            ctx, result({{1, c.row}, {2, "6|7"}, {8, "1000"}, {12, "1"}, {13, "0"}, {11, "900"}, {15, "4"}}));
        EXPECT_EQ(s.WinCounter, c.win) << c.row;
        EXPECT_EQ(s.PureHand, c.pure) << c.row;
        EXPECT_EQ(s.ShowHandPanel, c.pure) << c.row;
    }
}

TEST_F(Result, ALossTakesTheServersFigures)
{
    MessageHandler::Dispatch(ctx, result({{1, "0"},
                                          {4, "20010"},
                                          {5, "5001"},
                                          {6, "2002"},
                                          {7, "503"},
                                          {8, "9605"},
                                          {9, "77000"},
                                          {15, "4"}}));
    EXPECT_EQ(g.TableCredit, 960); // 960.5 rounds to the even 960
    EXPECT_EQ(g.Balance, 77000);
    EXPECT_EQ(s.Jackpot[4], 503);
    EXPECT_FALSE(g.WinPending);
    finishDealing();
    EXPECT_TRUE(table().round.Timer_Temp.isActive());
}

TEST_F(Result, ResultsThatDoNotFitAreIgnoredOrTakenAsNoWin)
{
    MessageHandler::Dispatch(ctx, result({{1, "5"}, {15, "3"}})); // another step
    EXPECT_EQ(s.ResultState, 0);
    // An unknown row still counts as this step's result, with no win, which is why the valid row 5
    // sent next changes nothing.
    MessageHandler::Dispatch(ctx, result({{1, "77"}, {8, "1000"}, {15, "4"}})); // no such row
    EXPECT_EQ(s.HandCode, 0);
    EXPECT_EQ(s.ResultState, 1);
    MessageHandler::Dispatch(ctx, result({{1, "5"}, {15, "4"}})); // a second result for the step
    EXPECT_EQ(s.HandCode, 0);
}

TEST_F(Result, AJackpotHitRunsTheBarToTheNewRow)
{
    MessageHandler::Dispatch(ctx, result({{1, "7"}, {2, "1|2"}, {8, "1000"}, {13, "2"}, {15, "4"}}));
    EXPECT_TRUE(s.JackpotHit);
    EXPECT_EQ(s.JackpotTargetRow, 2);
    finishDealing();
    TableGame& t = table();
    // Bar path: 10 down to 1, again from 10 down to the hand's row 7, then the switch.
    std::vector<int> path;
    // The limit of 40 ticks ends the loop even if the hit is never cleared.
    for (int tick = 0; tick < 40 && s.JackpotHit; ++tick) {
        t.attract.TimerBlink_Timer();
        path.push_back(s.HighlightRow);
    }
    EXPECT_EQ(path.front(), 10);
    EXPECT_FALSE(s.JackpotHit);
    EXPECT_TRUE(s.JackpotPayMode);
    EXPECT_EQ(s.HandCode, 2);
    // Row 2 normally pays 200; after the switch it pays 203 and row 7 pays nothing, so the bets of
    // 40 win 8120.
    EXPECT_EQ(s.PayMultiplier[2], 203);
    EXPECT_EQ(s.PayMultiplier[7], 0);
    EXPECT_EQ(s.WinCounter, 203 * 40);
    EXPECT_EQ(path.size(), 10u + 4u + 1u);
}
