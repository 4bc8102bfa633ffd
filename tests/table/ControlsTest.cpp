/*
 * Feeds key codes and mouse releases to the table's control handlers and checks what they do to
 * the game state and what reaches the test server. Each test seats the player with join(room,
 * credit), then acts through keyDown, mouseUp or Bet on the shared ctx. The round is read back
 * from s, the credit, balance and busy flag from g, and the messages from h.server. Where a test
 * depends on a timer, it starts, stops or ticks that timer by hand.
 */
#include "TableFixture.h"

#include "platform/VirtualKeys.h"
#include "table/Controls.h"

#include <QKeyEvent>
#include <QWidget>

using namespace Controls;

class ControlsTest : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        h.server.respond("n:", {stepCards(1, "1|14")});
    }
};

TEST_F(ControlsTest, ChatWindowSwallowsEveryKey)
{
    join(50, 500);
    QWidget chat;
    ctx.chatWindow = &chat;
    chat.show();
    keyDown(ctx, vk::F4);
    keyDown(ctx, vk::B);
    EXPECT_FALSE(ctx.programEnded());
    EXPECT_EQ(s.StepBet[1], 0);
    // Visibility decides, not the pointer: ctx.chatWindow is still set when the second F4 ends the
    // program.
    chat.hide();
    keyDown(ctx, vk::F4);
    EXPECT_TRUE(ctx.programEnded());
}

TEST_F(ControlsTest, GameKeysWaitForBusyAndTheAfterRoundTimer)
{
    // The obstacles come one at a time, each cleared before the next, so an ignored key has a
    // single cause.
    join(50, 500);
    g.Busy = true;
    keyDown(ctx, vk::B);
    EXPECT_EQ(s.StepBet[1], 0);
    g.Busy = false;
    table().round.Timer_Temp.start();
    keyDown(ctx, vk::B);
    EXPECT_EQ(s.StepBet[1], 0);
    table().round.Timer_Temp.stop();
    ctx.temp().Timer_HB.stop(); // not logged in
    keyDown(ctx, vk::B);
    EXPECT_EQ(s.StepBet[1], 0);
    ctx.temp().Timer_HB.start();
    keyDown(ctx, vk::Key1);
    EXPECT_EQ(s.StepBet[1], 50);
}

TEST_F(ControlsTest, FirstBetMinimumInRoomsOfFiftyAndUp)
{
    join(100, 60);
    ASSERT_EQ(s.MaxBet, 50);
    Bet(ctx, 30);
    keyDown(ctx, vk::Space);
    EXPECT_FALSE(g.Busy); // refused: the first bet here is 50 unless the credit ran out
    EXPECT_TRUE(h.server.drain(100).empty());
    // 30 is already placed, so 50 more would make 80; the MaxBet of 50 lets only 20 of it in.
    keyDown(ctx, vk::N); // bets 50: cut to 50 in all, the step is full
    EXPECT_EQ(s.StepBet[1], 50);
    EXPECT_TRUE(g.Busy);
    EXPECT_EQ(lastSent(), "n:1");
}

TEST_F(ControlsTest, RankWrapsAndFreezesOnceABetIsPlaced)
{
    join(50, 500);
    s.FullHouseRank = 13;
    keyDown(ctx, vk::Up);
    EXPECT_EQ(s.FullHouseRank, 1);
    keyDown(ctx, vk::Down);
    EXPECT_EQ(s.FullHouseRank, 13);
    Bet(ctx, 10);
    keyDown(ctx, vk::Down);
    EXPECT_EQ(s.FullHouseRank, 13);
}

TEST_F(ControlsTest, OnlyTheKeysOfTheKeyMapAct)
{
    join(50, 500);
    s.FullHouseRank = 5;
    // Goes through platform::virtualKey rather than a ready key code, because the keypad modifier
    // is what separates the two "*" and "/" keys.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
        keyDown(ctx,
                platform::virtualKey(QKeyEvent(QEvent::KeyPress, key, modifiers, QString::fromLatin1(text))));
    };
    // The main keyboard's "*" and "/", and the keypad's 1 key with NumLock off (End).
    press(Qt::Key_Asterisk, Qt::ShiftModifier, "*");
    press(Qt::Key_Slash, Qt::NoModifier, "/");
    press(Qt::Key_End, Qt::KeypadModifier, "");
    EXPECT_EQ(s.FullHouseRank, 5);
    EXPECT_EQ(s.StepBet[1], 0);
    // The keypad's own "*", "/" and 1.
    press(Qt::Key_Asterisk, Qt::KeypadModifier, "*");
    EXPECT_EQ(s.FullHouseRank, 6);
    press(Qt::Key_Slash, Qt::KeypadModifier, "/");
    EXPECT_EQ(s.FullHouseRank, 5);
    press(Qt::Key_1, Qt::KeypadModifier, "1");
    EXPECT_EQ(s.StepBet[1], 50);
}

TEST_F(ControlsTest, CancelDuringARoundChangesNothing)
{
    join(50, 500);
    Bet(ctx, 10);
    keyDown(ctx, vk::Subtract);
    // The bet of 10 left the credit of 500 when it was placed, and Subtract does not give it back.
    EXPECT_EQ(g.TableCredit, 490);
    EXPECT_TRUE(h.server.drain(100).empty());
}

TEST_F(ControlsTest, CardClickCollectsAWinAndFinishesACount)
{
    join(50, 500);
    s.HandCode = 6;
    s.StepBet = {0, 50, 50, 50, 50};
    s.PendingCredit = 1500;
    s.PendingBalance = 90000;
    g.WinPending = true;
    s.PlayMode = true;
    mouseUp(ctx, Place::CardBand, Button::Left); // collects
    EXPECT_TRUE(table().transfer.TimerTransfer.isActive());
    // One tick by hand brings the transfer to its counting phase, which the second click needs;
    // that click then puts the pending 1500 and 90000 in place at once.
    table().transfer.TimerTransfer_Timer(); // the win phase starts
    EXPECT_TRUE(s.WinCounted);
    mouseUp(ctx, Place::CardBand, Button::Left); // finishes the count at once
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(g.TableCredit, 1500);
    EXPECT_EQ(g.Balance, 90000);
}
