/*
 * Plays betting rounds through Bet and deal against scripted replies, then checks the requests
 * sent, the step bets, the credit and the cells shown. Replies come in through the event loop, so
 * waitDealt must succeed before the next step is checked. Tests that need a state in mid-round set
 * the fields by hand and dispatch messages directly.
 */
#include "TableFixture.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"
#include "table/Controls.h"

#include <algorithm>
#include <map>

using Controls::Bet;
using Controls::deal;

class Betting : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // The prefix matches n:1 as well. Cards count from 1 and cells from 0, so 1|14 shows as
        // cells 0 and 13.
        h.server.respond("n:", {stepCards(1, "1|14")});
        h.server.respond("d:2", {stepCards(2, "27")});
        h.server.respond("d:3", {stepCards(3, "40")});
    }
};

TEST_F(Betting, LaterStepsNeverTakeMoreThanTheStepBefore)
{
    join(50, 500);
    ASSERT_EQ(s.MaxBet, 50);
    Bet(ctx, 50); // step 1 full: n: goes out and the step is dealt
    ASSERT_TRUE(waitDealt(2));
    EXPECT_EQ(lastSent(), "n:1");
    EXPECT_EQ(s.Step, 2);
    // Cell 54 holds the places whose cards are not yet known; -1 marks places showing nothing.
    EXPECT_EQ(view.visibleCells(), (std::vector<int>{0, 54, 13, -1, -1, -1, -1}));

    Bet(ctx, 30); // not full yet
    // 30 is below the 50 of step 1, so the step stays open until deal is called.
    EXPECT_EQ(s.StepBet[2], 30);
    EXPECT_FALSE(g.Busy);
    deal(ctx, false); // dealt at 30
    ASSERT_TRUE(waitDealt(3));
    EXPECT_EQ(lastSent(), "d:2");
    EXPECT_EQ(s.Step, 3);
    EXPECT_EQ(view.visibleCells(), (std::vector<int>{0, 54, 13, 54, 26, -1, -1}));

    Bet(ctx, 50); // cut at 30, the step before: full, dealt by itself
    EXPECT_EQ(s.StepBet[3], 30);
    ASSERT_TRUE(waitDealt(4));
    EXPECT_EQ(lastSent(), "d:3");
    EXPECT_EQ(s.Step, 4);
    // The bets are 50 + 30 + 30 = 110, which leaves 390; times ten that is the 1100 below.
    EXPECT_EQ(g.TableCredit, 500 - 110);
    EXPECT_EQ(view.holders[5].cell, 39);
    EXPECT_EQ(s.TotalBetX10, 1100);
}

TEST_F(Betting, ShortCreditOpensTheRoundAndDealsWhenTheCardsArrive)
{
    join(50, 30);
    Bet(ctx, 50);
    // The bet of 50 is cut to the credit of 30. Nothing is left to bet, so the round opens
    // although the step is below MaxBet.
    EXPECT_EQ(s.StepBet[1], 30);
    EXPECT_EQ(g.TableCredit, 0);
    ASSERT_TRUE(waitDealt(2));
    EXPECT_EQ(lastSent(), "n:1");
    EXPECT_EQ(s.Step, 2);
    EXPECT_TRUE(view.holders[2].visible);
}

TEST_F(Betting, OpeningAllCardsAtStepTwo)
{
    join(50, 500);
    // Field 14 brings five cards: 3 and 16 replace the two cells 54, while 30, 41 and 52 fill the
    // last three places.
    h.server.respond("e:2", {result({{1, "0"},
                                     {4, "20001"},
                                     {5, "5000"},
                                     {6, "2000"},
                                     {7, "500"},
                                     {8, "450"},
                                     {9, "99000"},
                                     {14, "3|16|30|41|52"},
                                     {15, "2"}})});
    Bet(ctx, 50);
    ASSERT_TRUE(waitDealt(2));
    deal(ctx, false); // no bet at step 2: all remaining cards are opened
    EXPECT_TRUE(table().round.OpenAllCard);
    ASSERT_TRUE(ContextHarness::waitFor([&] { return s.ResultState == 2; }));
    EXPECT_EQ(lastSent(), "e:2");
    EXPECT_EQ(view.visibleCells(), (std::vector<int>{0, 2, 13, 15, 29, 40, 51}));
    // 500 less the one bet of 50.
    EXPECT_EQ(g.TableCredit, 450);
    EXPECT_FALSE(g.Busy);
}

TEST_F(Betting, StepCardsForAnotherStepOrTwiceAreIgnored)
{
    join(50, 500);
    // Step 3 is current, so the reply for step 2 must leave both its card slot and its answered
    // flag alone.
    s.Step = 3;
    MessageHandler::Dispatch(ctx, stepCards(2, "27"));
    EXPECT_EQ(s.TableCards[4], 0);
    EXPECT_FALSE(s.StepAnswered[2]);
    MessageHandler::Dispatch(ctx, stepCards(3, "40"));
    EXPECT_EQ(s.TableCards[5], 40);
    EXPECT_EQ(s.Jackpot[1], 20001);
    // Step 3 already has card 40; a second reply must not replace it, and no box appears.
    MessageHandler::Dispatch(ctx, stepCards(3, "41"));
    EXPECT_EQ(s.TableCards[5], 40);
    EXPECT_TRUE(h.boxes.empty());
}

TEST_F(Betting, AServerDealingACardTwiceEndsTheConnection)
{
    join(50, 500);
    s.Step = 2;
    // Slot 4 takes the card of step 2. With 9 already there, a reply for the current step is an
    // error, not a late message to ignore.
    s.TableCards[4] = 9;
    MessageHandler::Dispatch(ctx, stepCards(2, "27"));
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Koneksi terputus");
    EXPECT_TRUE(ctx.programEnded());
}

TEST_F(Betting, WatchdogResendsFromTheFifthTickAndGivesUpAtTheEleventh)
{
    join(50, 500);
    s.LastStepRequest = "d:2";
    s.ResultReceived = false;
    TableGame& t = table();
    t.round.Draw_Card(2);
    // Stopped so that it cannot fire while the event loop is pumped below.
    t.round.TimerWait.stop();
    for (int tick = 1; tick <= 10; ++tick)
        t.round.TimerCek_Timer();
    ContextHarness::pump(200);
    // Ticks 1 to 4 send nothing; ticks 5 to 10 resend once each, which makes 6.
    EXPECT_EQ(std::count(h.server.received().begin(), h.server.received().end(), "d:2"), 6);
    EXPECT_FALSE(ctx.programEnded());
    t.round.TimerCek_Timer();
    EXPECT_TRUE(ctx.programEnded());
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Koneksi terputus");
}
