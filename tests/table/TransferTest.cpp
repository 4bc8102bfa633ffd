/*
 * Checks how a finished win is run into the table credit by ticking TimerTransfer by hand. win()
 * fills in the state a result would leave and calls endRound, which starts the first payment or
 * leaves the win waiting. Prizes and bonuses are counted first; the win itself then either waits
 * for the player or is counted too. When the win has been counted, the credit and balance are
 * replaced by the pending server figures.
 */
#include "BoardText.h"
#include "TableFixture.h"

#include "table/TableWindow.h"
#include "table/frmPlay.h"

#include <cmath>

// A finished winning round, ready for the end of the round.
class Transfer : public TableFixture
{
  protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        join(50, 1000, 20000);
        // With the credit at zero, TableCredit directly shows how much has been counted so far.
        g.TableCredit = 0;
    }
    // Rows 1 to 4 have a jackpot figure of their own; higher rows put the prize, 0 by default,
    // into entry 4. The pending figures are values the counts here do not reach, so seeing them
    // proves they were taken over.
    void win(int row, int betPerStep, int prize = 0)
    {
        s.HandCode = static_cast<uint8_t>(row);
        s.StepBet = {0, static_cast<uint8_t>(betPerStep), static_cast<uint8_t>(betPerStep),
                     static_cast<uint8_t>(betPerStep), static_cast<uint8_t>(betPerStep)};
        s.PayingWin = row > 4;
        s.Jackpot[static_cast<size_t>(std::min(row, 4))] = static_cast<int16_t>(prize);
        s.JackpotAfter = 2000;
        s.PendingCredit = 123456;
        s.PendingBalance = 7;
        s.ResultState = 1;
        table().round.endRound();
    }
    // Runs the count until the transfer timer stops (bounded).
    void runCount()
    {
        // The bound turns a count that never stops into a failed check instead of a hang.
        for (int i = 0; i < 100000 && table().transfer.TimerTransfer.isActive(); ++i)
            table().transfer.TimerTransfer_Timer();
    }
};

TEST_F(Transfer, FourOfAKindOf5000WaitsAfterItsPrize)
{
    // Four bets of 25 make 100, and row 4 pays 50 times that: exactly 5000, which still waits.
    win(4, 25, 30);
    EXPECT_TRUE(s.PayingJackpot);
    runCount();
    EXPECT_TRUE(g.WinPending);
    EXPECT_EQ(s.WinCounter, 5000);
    EXPECT_EQ(g.TableCredit, 30); // the prize was counted
    EXPECT_FALSE(table().round.Timer_Temp.isActive());
}

// The row's jackpot figure counts down on the board as the prize runs into the credit.
TEST_F(Transfer, JackpotFigureIsDrawnCountingDownAtEachTick)
{
    win(4, 25, 30);
    int ticks = 0;
    while (s.PayingJackpot && ticks < 1000) {
        view.jackpotFigures.clear();
        table().transfer.TimerTransfer_Timer();
        ++ticks;
        // The tick that ends the phase is left out of the figure checks below.
        if (!s.PayingJackpot)
            break;
        ASSERT_EQ(view.jackpotFigures.size(), 1u) << "tick " << ticks;
        EXPECT_EQ(view.jackpotFigures[0].first, 4);
        EXPECT_EQ(view.jackpotFigures[0].second, 30 - g.TableCredit) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, 31); // 30 ticks draw 29 down to 0, the next ends the phase
    EXPECT_EQ(g.TableCredit, 30);
}

TEST_F(Transfer, FourOfAKindOver5000IsCollectedAtOnce)
{
    // Four bets of 26 make 104, so the win is 5200 and no longer waits for the player.
    win(4, 26, 30);
    runCount();
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(g.TableCredit, 123456); // the server's figure after the count
    EXPECT_EQ(g.Balance, 7);
    EXPECT_EQ(s.Jackpot[4], 2000);
    EXPECT_TRUE(table().round.Timer_Temp.isActive());
}

TEST_F(Transfer, StraightFlushAtMaxBetPaysPrizeBonusAndWinWithoutWaiting)
{
    win(3, 50, 40);
    int maxBetBonusTicks = 0;
    int winTicks = 0;
    for (int i = 0; i < 100000 && table().transfer.TimerTransfer.isActive(); ++i) {
        table().transfer.TimerTransfer_Timer();
        // Adding the flags counts the ticks after which each phase was on. The bonus takes about
        // 2000 and the win of 100 x 200 about 20000; the tolerance of 2 covers the ticks where
        // phases change.
        maxBetBonusTicks += s.PayingMaxBetBonus;
        winTicks += s.WinCounted;
    }
    EXPECT_NEAR(maxBetBonusTicks, 2000, 2);
    EXPECT_NEAR(winTicks, 100 * 200, 2);
    EXPECT_TRUE(s.MaxBetBonusDone);
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(g.TableCredit, 123456);
}

TEST_F(Transfer, FullHouseBonusIsPaidFirst)
{
    // The bonus must be set before win(), because endRound chooses the first payment.
    s.FullHouseBonus = '1';
    s.FullHouseBonusAmount = 1000;
    win(5, 25);
    EXPECT_TRUE(s.PayingFullHouseBonus);
    runCount();
    EXPECT_TRUE(g.WinPending); // 7 x 100 waits for the player
    EXPECT_EQ(s.WinCounter, 700);
    // Only the bonus has been counted; the 700 stays out of the credit while it waits.
    EXPECT_EQ(g.TableCredit, 1000);
}

TEST_F(Transfer, SkippingTheCountGivesTheServersFigure)
{
    win(6, 10);
    EXPECT_TRUE(g.WinPending);
    EXPECT_FALSE(table().transfer.TimerTransfer.isActive()); // waits for the player
    // Starts the count directly, in place of the player's key.
    s.PayingWin = true;
    table().transfer.TransferMoney();
    for (int i = 0; i < 5; ++i)
        table().transfer.TimerTransfer_Timer();
    ASSERT_TRUE(s.WinCounted);
    // Empties the counter in mid-count, then ends the transfer: the credit jumps to the server's
    // figure although only a few ticks have run.
    s.WinCounter = 0;
    table().transfer.resetTransfer();
    EXPECT_EQ(g.TableCredit, 123456);
    EXPECT_FALSE(g.WinPending);
}

// The prize count on the real table window: the row's figure on the board runs down.
TEST_F(Transfer, JackpotFigureCountsDownOnTheBoard)
{
    TableWindow& window = TableWindow::attach(ctx, frmPlay::get(ctx));
    Pictures pictures;
    pictures.load();
    const Layout& L = window.layout();
    win(4, 25, 30);
    // Twelve ticks take 12 from the prize of 30, leaving 18, padded on the left to five
    // characters.
    for (int i = 0; i < 12; ++i)
        table().transfer.TimerTransfer_Timer();
    ASSERT_TRUE(s.PayingJackpot);
    const int x = L.OriginX - static_cast<int>(std::nearbyint(L.DigitW / 2.0));
    EXPECT_TRUE(boardShows(window.boardImage(), pictures, L, "   18", x, L.OriginY + 8 * L.CellH,
                           glyph::Green, L.DigitW));
}
