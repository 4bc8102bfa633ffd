// The double-up: stakes and their limits, the requests, the row of cards and the outcomes.
#include "BoardText.h"
#include "GambleSession.h"

#include "table/Gamble.h"
#include "table/TableWindow.h"
#include "table/frmPlay.h"

#include <cmath>

using namespace Controls;

// A room of 50 (amounts are not divided) with a two-pair win waiting for the player.
class GambleTest : public ::testing::Test, protected GambleSession
{
  protected:
    void SetUp() override { join(50, 1000); }
};

TEST_F(GambleTest, LimitsAfterAWonGuessOfSixThousand)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 20000);
    s.GambleActive = true;
    s.GambleWon = true;
    s.GambleStake = 6000;
    EXPECT_EQ(sentFor(vk::V), ""); // doubling stops at 5000
    EXPECT_EQ(sentFor(vk::Multiply), "");
    EXPECT_EQ(s.GambleStake, 6000);
    EXPECT_EQ(g.TableCredit, 20000);
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    EXPECT_EQ(s.GambleStake, 6000);
    EXPECT_TRUE(s.GambleActive);
    EXPECT_FALSE(s.GambleWon);
    EXPECT_TRUE(g.Busy);
}

TEST_F(GambleTest, DoublingTakesTheStakeFromTheCredit)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 30);
    EXPECT_EQ(s.WinCounter, 40);
    EXPECT_EQ(sentFor(vk::V), ""); // 30 credit cannot match a win of 40
    EXPECT_EQ(g.TableCredit, 30);
    EXPECT_FALSE(s.GambleActive);
    g.TableCredit = 40;
    EXPECT_EQ(sentFor(vk::V), "f:budi;7;b");
    EXPECT_EQ(g.TableCredit, 0);
    EXPECT_EQ(s.GambleStake, 80);
}

TEST_F(GambleTest, HalvesStakeTwentyTwoAndKeepTwentyThreeThenTwentyTwo)
{
    winWaiting({0, 15, 10, 10, 10}, 5000, 8000, 100);
    EXPECT_EQ(s.WinCounter, 45);
    EXPECT_EQ(sentFor(vk::X), "f:budi;7;s");
    EXPECT_EQ(s.GambleStake, 22);
    EXPECT_EQ(s.GambleKept, 23);
    EXPECT_EQ(g.TableCredit, 123); // at once, before the answer

    answer("f:1|14|27|40|53|13");
    // The row: a face-down card at the left, the six cards fanned out beside it (medium mode).
    EXPECT_EQ(view.visibleCells(), std::vector<int>({54, 0, 13, 26, 39, 52, 12}));
    const int top = view.layout.CardPlace[0].top();
    EXPECT_EQ(view.rects[0].topLeft(), QPoint(view.layout.OriginX + 15, top));
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(view.rects[static_cast<size_t>(i)].topLeft(), QPoint(205 + 45 * (i - 1), top)) << i;
    ASSERT_FALSE(view.texts.empty());
    EXPECT_EQ(view.texts.back().text, "     "); // an earlier guess is erased

    EXPECT_EQ(sentFor(vk::Divide), "g:budi;7;s");
    EXPECT_EQ(s.GambleChoice, "SMALL");
    answer("g:w;2;5046");
    EXPECT_EQ(view.holders[0].cell, 1);
    EXPECT_TRUE(s.GambleWon);
    EXPECT_EQ(s.GambleStake, 44);
    EXPECT_EQ(s.PendingCredit, 5046);
    // The guess is drawn beside the turned card.
    const QRect card = view.rects[0];
    const FakeTableView::Text guess = view.texts.back();
    EXPECT_EQ(guess.text, "SMALL");
    EXPECT_EQ(guess.x,
              static_cast<int>(std::nearbyint(card.left() + card.width() - view.layout.CellW / 1.1)));
    EXPECT_EQ(guess.y,
              static_cast<int>(std::nearbyint(card.top() + card.height() / 2.0 - view.layout.CellH)));

    EXPECT_EQ(sentFor(vk::X), "f:budi;7;s");
    EXPECT_EQ(s.GambleStake, 22);
    EXPECT_EQ(s.GambleKept, 22);
    EXPECT_EQ(g.TableCredit, 145);

    // The new row erases the previous guess in the cells it was drawn in.
    answer("f:2|15|28|41|54|14");
    ASSERT_EQ(view.texts.back().text, "     ");
    EXPECT_EQ(view.texts.back().x, guess.x);
    EXPECT_EQ(view.texts.back().y, guess.y);
}

TEST_F(GambleTest, TakingTheStakeCountsItIntoTheCredit)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 100);
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    answer("f:1|2|3|4|5|6");
    // During the guess, other keys do nothing and nothing is collected.
    EXPECT_EQ(sentFor(vk::C), "");
    EXPECT_EQ(sentFor(vk::Space), "");
    EXPECT_TRUE(g.WinPending);
    EXPECT_EQ(sentFor(vk::Z), "g:budi;7;x");
    EXPECT_EQ(s.GambleChoice, "");
    MessageHandler::Dispatch(ctx, "g:x;40;5040"); // here, so that the count is ticked by hand
    EXPECT_EQ(view.holders[0].cell, 39);          // the card is turned
    EXPECT_TRUE(s.GambleEnded);
    EXPECT_FALSE(s.GambleActive);
    ASSERT_TRUE(table().transfer.TimerTransfer.isActive());
    table().transfer.TimerTransfer_Timer();
    table().transfer.TimerTransfer_Timer();
    EXPECT_TRUE(s.WinCounted);
    EXPECT_EQ(s.WinCounter, 39); // the stake of 40 is counted
    runCount();
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(g.TableCredit, 5040);
    EXPECT_EQ(g.Balance, 8000);
}

TEST_F(GambleTest, CollectingAWonStakePaysTheStake)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 100);
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    answer("f:1|2|3|4|5|6");
    EXPECT_EQ(sentFor(vk::V), "g:budi;7;b");
    answer("g:w;12;5080");
    EXPECT_EQ(s.GambleStake, 80);
    key(vk::Enter);
    EXPECT_FALSE(s.GambleActive);
    EXPECT_TRUE(s.GambleEnded);
    table().transfer.TimerTransfer_Timer();
    EXPECT_EQ(s.WinCounter, 80);
    runCount();
    EXPECT_EQ(g.TableCredit, 5080);
}

TEST_F(GambleTest, ALostGuessEndsTheRoundWithTheServersFigures)
{
    winWaiting({0, 10, 10, 10, 10}, 5040, 8000, 100);
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    answer("f:1|2|3|4|5|6");
    EXPECT_EQ(sentFor(vk::V), "g:budi;7;b");
    answer("g:l;7;100");
    EXPECT_EQ(s.GambleStake, 0);
    EXPECT_TRUE(s.GambleEnded);
    EXPECT_FALSE(s.GambleActive);
    EXPECT_FALSE(g.WinPending);
    EXPECT_EQ(g.TableCredit, 100); // the g answer
    EXPECT_EQ(g.Balance, 8000);    // the result
    EXPECT_EQ(view.holders[0].cell, 6);
    // The next round is prepared on the fourth tick of the after-round timer.
    ASSERT_TRUE(table().round.Timer_Temp.isActive());
    for (int tick = 1; tick <= 3; ++tick) {
        table().round.Timer_Temp_Timer();
        EXPECT_TRUE(table().round.Timer_Temp.isActive()) << tick;
    }
    table().round.Timer_Temp_Timer();
    EXPECT_FALSE(table().round.Timer_Temp.isActive());
    EXPECT_FALSE(s.GambleEnded);
    EXPECT_TRUE(s.PlayMode);
}

TEST_F(GambleTest, AnswersOutsideAGambleChangeNothing)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 100);
    const auto cards = s.TableCards;
    MessageHandler::Dispatch(ctx, "f:9|9|9|9|9|9");
    MessageHandler::Dispatch(ctx, "g:l;7;0");
    EXPECT_EQ(s.TableCards, cards);
    EXPECT_EQ(g.TableCredit, 100);
    EXPECT_TRUE(g.WinPending);
    EXPECT_FALSE(s.GambleEnded);
}

TEST_F(GambleTest, StrangeRowFieldsStayInTheRow)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 100);
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    answer("f:1|x|999|-4|54|2|3|4|5");
    EXPECT_EQ(s.TableCards[0], 1); // the round's cards before the row are untouched
    EXPECT_EQ(view.visibleCells(), std::vector<int>({54, 0, 54, 54, 54, 53, 1}));
}

// The double-up on the real table window: what its board shows beside the turned card.
class GambleOnBoard : public GambleTest
{
  protected:
    void SetUp() override
    {
        GambleTest::SetUp();
        window = &TableWindow::attach(ctx, frmPlay::get(ctx));
        pictures.load();
    }

    // True when the board shows text in green at the guess's place beside card holder 0.
    bool guessShows(std::string_view text) const
    {
        const Layout& L = window->layout();
        const QRect card = window->cardRect(0);
        const int x = static_cast<int>(std::nearbyint(card.left() + card.width() - L.CellW / 1.1));
        const int y = static_cast<int>(std::nearbyint(card.top() + card.height() / 2.0 - L.CellH));
        return boardShows(window->boardImage(), pictures, L, text, x, y, glyph::Green, L.CellW);
    }

    TableWindow* window = nullptr;
    Pictures pictures;
};

TEST_F(GambleOnBoard, ANewRowClearsThePreviousGuess)
{
    winWaiting({0, 10, 10, 10, 10}, 5000, 8000, 100);
    ASSERT_EQ(window->layout().DisplayMode, 2);
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    answer("f:1|2|3|4|5|6");
    EXPECT_EQ(sentFor(vk::X), "g:budi;7;s");
    answer("g:w;12;5000");
    EXPECT_TRUE(guessShows("SMALL"));

    // Gambling the won stake again shows a new row: the old guess is gone before the new one.
    EXPECT_EQ(sentFor(vk::C), "f:budi;7;d");
    answer("f:7|8|9|10|11|13");
    EXPECT_TRUE(guessShows("     "));
    EXPECT_EQ(sentFor(vk::V), "g:budi;7;b");
    answer("g:w;40;5000");
    EXPECT_TRUE(guessShows("BIG  ")) << "no letters of SMALL are left beside BIG";
}
