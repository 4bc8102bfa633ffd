// The whole board: the left panel, the status line, the win box and the board away from a table.

#include "BoardFixture.h"

namespace {

// Starts each test seated at a table, in mode 2 unless the test calls setMode itself. Expected
// strings go through textAt, which puts character k at x + (k + 1) * step, so the x passed in lies
// one step left of the first glyph.
class BoardTest : public BoardFixture
{
  protected:
    // The base call comes first because it lays out mode 2 and creates draw. The model values set
    // after it are plain fields that the tests may still change before drawing.
    void SetUp() override
    {
        BoardFixture::SetUp();
        s.AtTable = true;
        s.CoinValue = "50";
        g.UserName = "budi";
        g.CurrentTableNo = 181;
        g.Balance = 25000;
    }
    // Jackpot amounts start left of OriginX, by 10 pixels when the digits are 21 wide and by 16
    // otherwise.
    int jackpotX() const { return L.OriginX - (L.DigitW == 21 ? 10 : 16); }
};

// The leading blanks are compared as glyphs too. After 1500 is drawn, the credit of 7 must
// therefore overwrite the old digits with blank cells, or the second check finds remains of
// "1500".
TEST_F(BoardTest, CreditIsRightAlignedInSixWideCells)
{
    g.TableCredit = 1500;
    draw->DrawBoard();
    EXPECT_TRUE(textAt("  1500", L.OriginX + L.CellW, row(2), glyph::Green, false, true));
    g.TableCredit = 7;
    draw->DrawCredit();
    EXPECT_TRUE(textAt("     7", L.OriginX + L.CellW, row(2), glyph::Green, false, true));
}

// Jackpot entries 1 to 4 go to rows 5 to 8, right-aligned in five cells, and entry 0 has no row in
// these checks. An amount of zero still shows a "0" rather than an empty row.
TEST_F(BoardTest, LeftPanelLabelsRankAndJackpots)
{
    s.FullHouseRank = 1;
    s.Jackpot = {0, 20000, 5000, 0, 512};
    draw->DrawBoard();
    EXPECT_TRUE(textAt("FUL= A", L.OriginX, row(0), glyph::White));
    EXPECT_TRUE(textAt("CREDIT", L.OriginX, row(1), glyph::Green));
    EXPECT_TRUE(textAt("BET", L.OriginX, row(3), glyph::White));
    EXPECT_TRUE(textAt("20000", jackpotX(), row(5), glyph::Green, false, true));
    EXPECT_TRUE(textAt(" 5000", jackpotX(), row(6), glyph::Green, false, true));
    EXPECT_TRUE(textAt("    0", jackpotX(), row(7), glyph::Green, false, true));
    EXPECT_TRUE(textAt("  512", jackpotX(), row(8), glyph::Green, false, true));
}

// The text stays six characters long: ranks 1, 11, 12 and 13 become letters after a blank, while
// 10 takes the blank's cell as well.
TEST_F(BoardTest, FullHouseRankTexts)
{
    const struct
    {
        int rank;
        const char* text;
    } cases[] = {{1, "FUL= A"},  {2, "FUL= 2"},  {9, "FUL= 9"}, {10, "FUL=10"},
                 {11, "FUL= J"}, {12, "FUL= Q"}, {13, "FUL= K"}};
    for (const auto& c : cases) {
        s.FullHouseRank = static_cast<uint8_t>(c.rank);
        draw->DrawFullHouseRank();
        EXPECT_TRUE(textAt(c.text, L.OriginX, row(0), glyph::White)) << c.rank;
    }
}

// "X10" after "BET" in a room of 500; none in a room of 50 (and one drawn before is erased).
TEST_F(BoardTest, RoomMultiplierAfterBet)
{
    // The multiplier is the room value divided by 50: 500 gives X10, 250 gives X5 and 100 gives
    // X2. Rooms of 50 and 10 show three blanks.
    const struct
    {
        int mode;
        const char* coin;
        const char* shown;
    } cases[] = {{2, "500", "X10"}, {2, "250", "X5"},  {2, "100", "X2"},
                 {2, "50", "   "},  {3, "500", "X10"}, {3, "10", "   "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " room " << c.coin);
        setMode(c.mode);
        // Drawing the room of 500 first leaves X10 on the board, so a case that expects blanks
        // passes only if the second draw erases it.
        s.CoinValue = "500";
        draw->DrawLeftPanel();
        s.CoinValue = c.coin;
        draw->DrawLeftPanel();
        // The multiplier sits a few pixels left of the cell grid, 3 in mode 2 and 2 in mode 3.
        // Drawing it must leave the "BET" beside it intact.
        const int x = L.OriginX + 4 * L.CellW - (c.mode == 2 ? 3 : 2);
        EXPECT_TRUE(textAt(c.shown, x, row(3), glyph::Red));
        EXPECT_TRUE(textAt("BET", L.OriginX, row(3), glyph::White));
    }
}

// StepBet entries 1 to 4 fill rows 4 to 7, the first in yellow and the rest in white, each padded
// to two cells. Yellow stays on the first row even though Step is 3.
TEST_F(BoardTest, StepBetsShowOnceThereIsCredit)
{
    g.TableCredit = 100;
    s.StepBet = {0, 50, 30, 5, 0};
    s.Step = 3;
    s.RoundActive = true;
    draw->DrawBoard();
    const int x = L.OriginX + 4 * L.DigitW + L.CellW;
    EXPECT_TRUE(textAt("50", x, row(4), glyph::Yellow, false, true));
    EXPECT_TRUE(textAt("30", x, row(5), glyph::White, false, true));
    EXPECT_TRUE(textAt(" 5", x, row(6), glyph::White, false, true));
    EXPECT_TRUE(textAt(" 0", x, row(7), glyph::White, false, true));

    // Besides drawing, this call changes the state: Step goes from 3 back to 1 and the bets become
    // zero. With a credit of 100 the zeros are shown; once the credit is 0, the same call leaves
    // the cells blank.
    draw->DrawEmptyBets();
    EXPECT_EQ(s.Step, 1);
    EXPECT_EQ(s.totalBet(), 0);
    EXPECT_TRUE(textAt(" 0", x, row(4), glyph::Yellow, false, true));
    EXPECT_TRUE(textAt(" 0", x, row(7), glyph::White, false, true));
    g.TableCredit = 0;
    draw->DrawEmptyBets();
    EXPECT_TRUE(textAt("  ", x, row(5), glyph::White, false, true));
}

// A name of up to 10 letters puts the balance at column 15, and one of 11 letters moves it to
// column 20. Only the first 15 letters of a name are compared. The table number is padded to three
// cells and the balance to ten, both with tight spacing.
TEST_F(BoardTest, StatusLine)
{
    const struct
    {
        const char* name;
        int balanceColumn;
    } cases[] = {{"budi", 15}, {"abcdefghij", 15}, {"abcdefghijk", 20}, {"abcdefghijklmnopqrstu", 20}};
    for (const auto& c : cases) {
        // Clearing here keeps text from one case from passing as the result of the next.
        img.fill(Qt::black);
        g.UserName = c.name;
        g.CurrentTableNo = 7;
        g.Balance = 25000;
        draw->DrawStatusLine();
        const int y = L.StatusRowY;
        EXPECT_TRUE(textAt("7  ", L.OriginX, y, glyph::Red, true)) << c.name;
        EXPECT_TRUE(textAt(std::string(c.name).substr(0, 15), L.OriginX + 4 * L.CellW, y, glyph::Green))
            << c.name;
        EXPECT_TRUE(textAt("25000     ", L.OriginX + c.balanceColumn * L.CellW, y, glyph::Green, true))
            << c.name;
    }
}

// Away from a table: the name, and balance plus credit at a column that depends on its length.
TEST_F(BoardTest, BoardAwayFromATable)
{
    // The amount is balance plus credit, 1000 + 234 = 1234. Names of 4, 12 and 20 letters put it
    // at columns 10, 15 and 20, and with 21 letters it is left out.
    s.AtTable = false;
    g.Balance = 1000;
    g.TableCredit = 234;
    const struct
    {
        const char* name;
        int column; // 0: no amount
    } cases[] = {
        {"budi", 10}, {"abcdefghijkl", 15}, {"abcdefghijklmnopqrst", 20}, {"abcdefghijklmnopqrstu", 0}};
    for (const auto& c : cases) {
        // The white fill makes the black checks below meaningful: only DrawBoard can have turned
        // those pixels black.
        img.fill(Qt::white);
        g.UserName = c.name;
        draw->DrawBoard();
        const int y = L.ScrollStripH + 5;
        EXPECT_TRUE(textAt(c.name, -12, y, glyph::Green)) << c.name;
        // Without an amount, the line must be black from x = 16 * 22 = 352 to the right edge,
        // which is past the end of the 21-letter name.
        if (c.column)
            EXPECT_TRUE(textAt("1234", L.CellW * c.column, y, glyph::Yellow)) << c.name;
        else
            EXPECT_TRUE(blackAt(QRect(0, y, img.width(), L.CellH).adjusted(16 * 22, 0, 0, 0))) << c.name;
        EXPECT_TRUE(blackAt(QRect(0, y + L.CellH, img.width(), 200))) << "the board is cleared";
    }
}

// While a jackpot is being paid at a bet of 50, hand 2 shows 2000 and hand 4 shows 1000. A
// finished bonus shows 0, a bonus being paid shows the running counter, and with no flag set the
// box is blanked.
TEST_F(BoardTest, WinBoxDuringBonuses)
{
    g.TableCredit = 100;
    s.RoundActive = true;
    const struct
    {
        bool payingJackpot, maxBetBonusDone, payingMaxBetBonus;
        int hand;
        uint8_t bet;
        const char* shown; // nullptr: the box keeps what it showed
    } cases[] = {
        {true, false, false, 2, 50, "2000"},  {true, false, false, 4, 50, "1000"},
        {true, false, false, 2, 30, nullptr}, {false, true, false, 4, 50, "   0"},
        {false, false, true, 1, 50, " 750"},  {false, false, false, 0, 50, "    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hand " << c.hand << " bet " << int(c.bet));
        // This marker text tells a box that was left alone from one that was blanked, which the
        // jackpot case with a bet of 30 relies on.
        draw->DrawText("QQQQ", L.WinBoxX, L.OriginY, glyph::Red, false, false);
        s.PayingJackpot = c.payingJackpot;
        s.MaxBetBonusDone = c.maxBetBonusDone;
        s.PayingMaxBetBonus = c.payingMaxBetBonus;
        s.HandCode = static_cast<uint8_t>(c.hand);
        s.StepBet = {0, c.bet, c.bet, c.bet, c.bet};
        // The counter is 750 in every case, but only the one that is paying the maximum bet bonus
        // may show it.
        s.WinCounter = 750;
        draw->DrawBoard();
        EXPECT_TRUE(textAt(c.shown ? c.shown : "QQQQ", L.WinBoxX, L.OriginY, glyph::Red));
    }
}

TEST_F(BoardTest, GambleChoiceBesideTheFirstCard)
{
    setMode(3);
    s.GambleWon = true;
    s.GambleChoice = "BIG";
    draw->DrawBoard();
    const QRect h = L.CardPlace[0]; // 19,310 165x318
    // The text position follows from this rectangle: x = 19 + 165 - 24 / 1.1 = 162.18, rounded to
    // 162, and y = 310 + 159 - 25 = 444.
    const int x = static_cast<int>(std::nearbyint(h.left() + h.width() - 24 / 1.1));
    const int y = h.top() + h.height() / 2 - 25;
    EXPECT_EQ(x, 162);
    EXPECT_TRUE(textAt("BIG", x, y, glyph::Green));
}

} // namespace
