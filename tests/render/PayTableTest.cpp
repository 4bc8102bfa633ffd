// The pay table: names, the amounts column, pure markers, the blinking row.

#include "BoardFixture.h"

namespace {

class PayTableTest : public BoardFixture
{
  protected:
    void SetUp() override
    {
        // The base class sets up first; the table, the coin value and the 100 credit are then laid
        // over its state.
        BoardFixture::SetUp();
        s.AtTable = true;
        s.CoinValue = "50";
        g.TableCredit = 100;
    }
    // Pay rows count from 1, so row 1 is at the origin and row 3 two cells below it.
    int y(int payRow) const { return L.OriginY + (payRow - 1) * L.CellH; }
    static int rowColour(int r) { return r % 2 ? glyph::Yellow : glyph::White; }
    // Puts the whole bet into the first step. Bets start at index 1 of StepBet, and the total must
    // fit a uint8_t, so 255 is the most it can take.
    void setBet(int total)
    {
        s.Step = 1;
        s.StepBet = {0, static_cast<uint8_t>(total), 0, 0, 0};
    }
    // Gives the text of a figure as the amounts column shows it, seven characters wide. It is
    // copied into a string because buf ends with the method.
    std::string amount(int64_t v) const
    {
        char buf[24];
        return std::string(rightAligned(v, 7, buf));
    }
};

TEST_F(PayTableTest, AmountsColumnForNoBetAndForABetOfTen)
{
    const struct
    {
        int T;
        // Without a bet the column reads as for a bet of 1. With ten, row 1 is 400 * 10 = 4000 and
        // row 5 is 7 * 10 = 70.
        int amounts[10];
    } cases[] = {{0, {400, 200, 100, 50, 7, 5, 3, 2, 1, 1}},
                 {10, {4000, 2000, 1000, 500, 70, 50, 30, 20, 10, 10}}};
    for (int mode : {2, 3})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " T " << c.T);
            setMode(mode);
            setBet(c.T);
            draw->DrawPayValues();
            for (int r = 1; r <= 10; ++r)
                EXPECT_TRUE(textAt(amount(c.amounts[r - 1]), L.PayValueX, y(r), rowColour(r), false, true))
                    << r;
            // Drawing the column also sets this figure in the state. Unlike the column it is 0
            // without a bet.
            EXPECT_EQ(s.FullHouseBonusAmount, 10 * c.T);
        }
}

TEST_F(PayTableTest, AmountsFollowTheLastRoundWhileItIsShown)
{
    s.ShowLastRound = true;
    // LastRoundSteps limits the sum to 20 + 10 + 10 = 40; the 5 at index 4 is left out. Row 1 then
    // reads 400 * 40 = 16000.
    s.LastRoundBet = {0, 20, 10, 10, 5};
    s.LastRoundSteps = 3; // T = 40
    draw->DrawPayValues();
    EXPECT_TRUE(textAt(amount(16000), L.PayValueX, y(1), glyph::Yellow, false, true));
    EXPECT_TRUE(textAt(amount(40), L.PayValueX, y(10), glyph::White, false, true));
    // The full-house bonus figure is blank while the last round is shown.
    EXPECT_TRUE(textAt("     ", L.OriginX - 10, row(9), glyph::Red, false, true));
}

TEST_F(PayTableTest, PureHandAmounts)
{
    setBet(10);
    s.PureHand = true;
    s.ShowHandPanel = true;
    s.HandCode = 3;
    s.WinCounter = 1234;
    draw->DrawPayValues();
    // The hand's own row shows the running counter in red instead of 100 * 10, while row 1 keeps
    // its usual amount.
    EXPECT_TRUE(textAt(amount(1234), L.PayValueX, y(3), glyph::Red, false, true));
    EXPECT_TRUE(textAt(amount(4000), L.PayValueX, y(1), glyph::Yellow, false, true));

    s.HandCode = 5;
    draw->DrawPayValues();
    // In row 5 the counter is not used: the row reads twice its 7 * 10, in its ordinary colour.
    EXPECT_TRUE(textAt(amount(140), L.PayValueX, y(5), glyph::Yellow, false, true));
}

TEST_F(PayTableTest, PureMarkersAndTheirErasure)
{
    s.PureHand = true;
    draw->DrawUpperPayNames();
    const char* markers[] = {"N", "J", "X", "2"};
    for (int r = 1; r <= 4; ++r) {
        // The marker takes the place of the name's first character, so the name is compared from
        // its second character on, one cell further right.
        EXPECT_TRUE(textAt(markers[r - 1], L.PayNameX - L.CellW, y(r), glyph::Red)) << r;
        EXPECT_TRUE(textAt(s.HandName[static_cast<size_t>(r)].substr(1), L.PayNameX, y(r), rowColour(r)));
    }
    // The flag records that the upper names now carry markers; drawing the plain names turns it
    // back on.
    EXPECT_FALSE(draw->PlainNamesShown);

    s.PureHand = false;
    draw->DrawPayNames();
    EXPECT_TRUE(draw->PlainNamesShown);
    // Each full name starts where the marker stood, so its first character covers the marker.
    for (int r = 1; r <= 10; ++r)
        EXPECT_TRUE(textAt(s.HandName[static_cast<size_t>(r)], L.PayNameX - L.CellW, y(r), rowColour(r)))
            << r;
}

TEST_F(PayTableTest, BlinkingRowIsLeftToTheBlinkTimer)
{
    setBet(10);
    s.RoundActive = true;
    g.WinPending = true;
    s.HandCode = 5;
    draw->DrawPayNames(); // plain names shown before
    // True hides the row and false shows it. Hiding writes blanks over the name's eleven places
    // and the amount's seven.
    draw->DrawPayRow(5, true);
    EXPECT_TRUE(textAt("           ", L.PayNameX - L.CellW, y(5), glyph::Yellow));
    EXPECT_TRUE(textAt("       ", L.PayValueX, y(5), glyph::Yellow, false, true));

    // A redraw of the whole board in the hidden phase must pass over row 5, or the name would come
    // back in the middle of a blink.
    draw->DrawBoard();
    EXPECT_TRUE(textAt("           ", L.PayNameX - L.CellW, y(5), glyph::Yellow)) << "row 5 stays hidden";
    EXPECT_TRUE(textAt(s.HandName[6], L.PayNameX - L.CellW, y(6), glyph::White));

    draw->DrawPayRow(5, false);
    EXPECT_TRUE(textAt(" FULL HOUSE", L.PayNameX - L.CellW, y(5), glyph::Yellow));
    EXPECT_TRUE(textAt(amount(70), L.PayValueX, y(5), glyph::Yellow, false, true));
}

TEST_F(PayTableTest, PureRowBlinksInRedWithItsMarker)
{
    setBet(10);
    s.PureHand = true;
    s.HandCode = 2;
    draw->DrawPayRow(2, false);
    EXPECT_TRUE(textAt("5 OF A KIND", L.PayNameX, y(2), glyph::Red));
    // 4000 is twice the 2000 that row 2 shows for this bet on an ordinary hand.
    EXPECT_TRUE(textAt(amount(4000), L.PayValueX, y(2), glyph::Red, false, true));
    EXPECT_TRUE(textAt(amount(1000), L.PayValueX, y(3), glyph::Yellow, false, true));
}

TEST_F(PayTableTest, CountingRowShowsTheWinAndTheJackpotRowReadsZero)
{
    setBet(10);
    s.HandCode = 4;
    s.WinCounted = true;
    s.WinCounter = 321;
    s.Jackpot = {0, 1, 2, 3, 444};
    draw->DrawPayValues();
    // Row 4 shows the counter in place of its 50 * 10 = 500.
    EXPECT_TRUE(textAt(amount(321), L.PayValueX, y(4), glyph::White, false, true));
    // The box for row 4's jackpot reads 0 although Jackpot[4] still holds 444.
    EXPECT_TRUE(textAt("    0", L.OriginX - 10, row(8), glyph::Green, false, true));
    // While counting, the full-house bonus box shows TotalBetX10.
    s.TotalBetX10 = 100;
    draw->DrawPayValues();
    EXPECT_TRUE(textAt("  100", L.OriginX - 10, row(9), glyph::Red, false, true));
    // A negative counter is shown as 0.
    s.WinCounter = -1;
    draw->DrawPayValues();
    // The drawing call corrects the state as well as the picture.
    EXPECT_EQ(s.WinCounter, 0);
    EXPECT_TRUE(textAt(amount(0), L.PayValueX, y(4), glyph::White, false, true));
}

TEST_F(PayTableTest, JackpotHitMovesTheHighlightBarAndFreezesTheAmounts)
{
    setBet(10);
    s.JackpotHit = true;
    s.HighlightRow = 3;
    const QImage before = img;
    // With false a jackpot hit draws nothing, neither amounts nor bar.
    draw->DrawPayValues(false);
    EXPECT_EQ(img, before);
    draw->DrawPayValues(true);
    EXPECT_EQ(w.ShapeJP.top(), Constants::HighlightRowTop(L, 3));
    // The rectangle spans seven digits and one more cell, since a glyph lands one step right of
    // the x given. It is still black because no earlier call in this test drew there.
    EXPECT_TRUE(blackAt(QRect(L.PayValueX, y(3), 7 * L.DigitW + L.CellW, L.CellH)))
        << "the bar's row is left alone";
    EXPECT_TRUE(textAt(amount(4000), L.PayValueX, y(1), glyph::Yellow, false, true));
}

// Where the jackpot highlight stops, the row is drawn over what the pay table showed there:
// name and amount take the pay table's own cells, so nothing of the old text is left.
TEST_F(PayTableTest, HighlightRowCoversThePayRowsOwnCells)
{
    for (const int mode : {2, 3}) {
        setMode(mode);
        setBet(10);
        // With no hand set, row 7 gets its plain amount of 3 * 10.
        s.HandCode = 0;
        draw->DrawPayNames();
        draw->DrawPayValues();
        // The old amount has to be there first, or the check that it gets covered would prove
        // nothing.
        ASSERT_TRUE(textAt(amount(30), L.PayValueX, y(7), glyph::Yellow, false, true));

        // The 0 is right-aligned over the old 30, so the blanks before it must wipe out the 3.
        draw->drawHighlightRow(7, " STRAIGHT", glyph::White, 0, glyph::Yellow);
        EXPECT_TRUE(textAt(" STRAIGHT", L.PayNameX - L.CellW, y(7), glyph::White)) << "mode " << mode;
        EXPECT_TRUE(textAt(amount(0), L.PayValueX, y(7), glyph::Yellow, false, true)) << "mode " << mode;
        // The neighbouring rows are untouched.
        EXPECT_TRUE(textAt(" FLUSH", L.PayNameX - L.CellW, y(6), glyph::White)) << "mode " << mode;
        EXPECT_TRUE(textAt(amount(20), L.PayValueX, y(8), glyph::White, false, true)) << "mode " << mode;
    }
}

} // namespace
