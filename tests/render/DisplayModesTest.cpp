// Applying display modes and the "&View" menu items.

#include "render/DisplayModes.h"
#include "BoardFixture.h"
#include "model/GameState.h"
#include "model/Globals.h"
#include "render/CardHolder.h"
#include "render/Draw.h"
#include "render/Pictures.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the table window: the calls DisplayModes makes are counted or stored for the tests
// to read. The screen size and the attract and gamble flags work the other way round, as answers a
// test sets beforehand.
class FakeTableWindow : public TableWindowHost
{
  public:
    void applyWindowLayout(const Layout& layout) override { applied.push_back(layout.DisplayMode); }
    void setWindowNormal() override { ++normalised; }
    void setViewMark(int mode) override { mark = mode; }
    ScreenInfo screen() const override { return screenInfo; }
    // Joins text, style and title with bars, so one string comparison checks the whole box. An
    // empty title leaves a bar at the end.
    int showBox(const std::string& text, int style, const std::string& title) override
    {
        boxes.push_back(text + "|" + std::to_string(style) + "|" + title);
        return 1;
    }
    bool attractRunning() const override { return attract; }
    void restartAttract() override { ++attractRestarts; }
    bool gambleShown() const override { return gamble; }
    void redrawGamble() override { ++gambleRedraws; }
    void redrawBoard() override { ++boardRedraws; }

    ScreenInfo screenInfo{1920, 1080, 15, 15};
    std::vector<int> applied;
    std::vector<std::string> boxes;
    int normalised = 0, mark = 2, attractRestarts = 0, gambleRedraws = 0, boardRedraws = 0;
    bool attract = false, gamble = false;
};

// The parent widget is declared before the holders that are created on it, and modes comes last
// because its constructor is given the other members. Members are destroyed in reverse order, so
// modes goes first and the parent outlives the holders.
class DisplayModesTest : public ::testing::Test
{
  protected:
    DisplayModesTest() : holders(&parent), modes(layout, g, window, pictures, holders, board, host)
    {
        // The fixture takes its own copy because applying a mode changes the card strips, and the
        // shared pictures must stay as loaded for other tests.
        pictures = loadedPictures();
        // Every test therefore starts in mode 2, with one entry already in host.applied.
        modes.ApplyDisplayMode(2, true);
    }

    QWidget parent;
    Globals g;
    GameState s;
    TableWindowState window;
    Pictures pictures;
    Layout layout;
    QImage board;
    FakeTableWindow host;
    CardHolderSets holders;
    DisplayModes modes;
};

TEST_F(DisplayModesTest, ApplyingAModeSetsValuesHoldersStripsAndImage)
{
    EXPECT_EQ(g.DisplayMode, 2);
    EXPECT_EQ(layout.CardTop, 212);
    EXPECT_EQ(board.size(), layout.Board);
    EXPECT_EQ(holders.CardPic, holders.Picture1);
    EXPECT_EQ(holders.CardPic[0]->geometry(), QRect(10, 212, 113, 218));
    EXPECT_EQ(pictures.PC_Kartu[0].cellWidth(), 113);

    // The second argument turns the scroll strip off, which changes the vertical positions. Holder
    // 6 then stands at x = 19 + 6 * 105 = 649, and the card strip is rebuilt with cells 165 wide
    // to match the larger holders.
    modes.ApplyDisplayMode(3, false);
    EXPECT_EQ(g.DisplayMode, 3);
    EXPECT_EQ(layout.OriginY, 10);
    EXPECT_EQ(holders.CardPic, holders.Picture2);
    EXPECT_EQ(holders.CardPic[6]->geometry(), QRect(19 + 6 * 105, 285, 165, 318));
    EXPECT_EQ(pictures.PC_Kartu[0].cellWidth(), 165);
    EXPECT_EQ(window.ShapeJP.top(), Constants::HighlightRestTop(layout));
    EXPECT_EQ(host.applied, (std::vector<int>{2, 3}));
    EXPECT_EQ(board.pixel(5, 5), qRgb(0, 0, 0));
}

// Each refusal shows one box with style 16 and an empty title, and the mode stays 2.
TEST_F(DisplayModesTest, ViewItemsRefuseSmallScreensForLargeModes)
{
    host.screenInfo = {800, 600, 15, 15};
    EXPECT_EQ(modes.chooseViewItem(3, s, true), DisplayModes::Choice::Refused);
    EXPECT_EQ(modes.chooseViewItem(4, s, true), DisplayModes::Choice::Refused);
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"Tidak bisa mengubah mode layar|16|",
                                                    "Tidak bisa mengubah mode layar|16|"}));
    EXPECT_EQ(g.DisplayMode, 2);
    // Even while a round runs, the screen test comes first.
    s.RoundActive = true;
    EXPECT_EQ(modes.chooseViewItem(3, s, true), DisplayModes::Choice::Refused);
}

// The first three cases each set one blocking flag. The last sets none but asks for mode 2, which
// is already marked. An ignored choice stays silent: no box and no redraw.
TEST_F(DisplayModesTest, ViewItemsDoNothingDuringARoundOrJackpotOrWhenMarked)
{
    const struct
    {
        bool round, hit, payMode;
        int mode;
    } cases[] = {
        {true, false, false, 3}, {false, true, false, 3}, {false, false, true, 4}, {false, false, false, 2}};
    for (const auto& c : cases) {
        s.RoundActive = c.round;
        s.JackpotHit = c.hit;
        s.JackpotPayMode = c.payMode;
        EXPECT_EQ(modes.chooseViewItem(c.mode, s, true), DisplayModes::Choice::Ignored);
    }
    EXPECT_EQ(g.DisplayMode, 2);
    EXPECT_EQ(host.boardRedraws, 0);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(DisplayModesTest, ChoosingLargeThenMediumSwapsHolderSetsAndRedraws)
{
    // Showing the holders first makes the later isHidden check meaningful. It reads each widget's
    // own flag, which show() clears even though the parent is never shown.
    for (CardHolder* h : holders.Picture1)
        h->show();
    // With both flags set, the mode change has to restart the attract display and redraw the
    // gamble screen, once each.
    host.attract = true;
    host.gamble = true;
    ASSERT_EQ(modes.chooseViewItem(3, s, true), DisplayModes::Choice::Applied);
    EXPECT_EQ(modes.markedMode(), 3);
    EXPECT_EQ(host.mark, 3);
    EXPECT_EQ(g.DisplayMode, 3);
    for (CardHolder* h : holders.Picture1)
        EXPECT_TRUE(h->isHidden());
    EXPECT_EQ(host.normalised, 1);
    EXPECT_EQ(host.attractRestarts, 1);
    EXPECT_EQ(host.gambleRedraws, 1);
    EXPECT_EQ(host.boardRedraws, 1);

    // Medium works on any screen.
    host.screenInfo = {640, 480, 15, 15};
    // The screen is now smaller than the one refused for modes 3 and 4, yet going back to mode 2
    // is applied and selects the first holder set again.
    EXPECT_EQ(modes.chooseViewItem(2, s, true), DisplayModes::Choice::Applied);
    EXPECT_EQ(g.DisplayMode, 2);
    EXPECT_EQ(holders.CardPic, holders.Picture1);
}

// The holders are moved away and shown beforehand, so the checks pass only if the reset both hides
// them and puts them back at their layout places.
TEST_F(DisplayModesTest, ResetCardHoldersHidesAndPlacesTheCurrentSet)
{
    for (CardHolder* h : holders.CardPic) {
        h->move(400, 400);
        h->show();
    }
    modes.ResetCardHolders();
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(holders.CardPic[i]->isHidden());
        EXPECT_EQ(holders.CardPic[i]->pos(), layout.CardPlace[i].topLeft());
    }
}

} // namespace
