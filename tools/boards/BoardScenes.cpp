/*
 * Renders fixed moments of the game to images without opening a window. Each scene function builds
 * its own Table, sets the game state by hand, places cards and calls compose, which draws the
 * board and then lays the highlight bar, scroll strip, logo and cards over it. The state has to be
 * set before the cards are shown and before compose runs, because both read it at that moment.
 * RenderScenes pairs the results with file names for the caller.
 */
#include "BoardScenes.h"

#include "model/GameState.h"
#include "model/Globals.h"
#include "render/Brightness.h"
#include "render/CardHolder.h"
#include "render/DisplayModes.h"
#include "render/Draw.h"
#include "render/HighlightBar.h"
#include "render/Pictures.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace {

// A stand-in for the table window: keeps the pictures of the elements the layout places.
class SceneWindow : public TableWindowHost
{
  public:
    void applyWindowLayout(const Layout& layout) override { last = layout; }
    void setWindowNormal() override {}
    void setViewMark(int) override {}
    // A fixed screen, so the layout does not depend on the machine the scenes are rendered on.
    ScreenInfo screen() const override { return {1920, 1080, 15, 15}; }
    // Answers at once instead of asking, so a message box cannot hold up the rendering.
    int showBox(const std::string&, int, const std::string&) override { return 1; }
    bool attractRunning() const override { return false; }
    void restartAttract() override {}
    bool gambleShown() const override { return false; }
    void redrawGamble() override {}
    void redrawBoard() override {}
    Layout last;
};

// Everything one scene needs, with no state shared between scenes.
struct Table
{
    // Loads the pictures and applies the display mode first, then fills in values common to all
    // scenes. A scene overrides what it needs afterwards.
    explicit Table(int mode) : holders(&parent), modes(layout, g, window, pictures, holders, board, host)
    {
        pictures.load();
        modes.ApplyDisplayMode(mode, true);
        g.UserName = "budi santoso";
        g.CurrentTableNo = 12;
        g.Balance = 1250000;
        s.AtTable = true;
        s.CoinValue = "500";
        s.Jackpot = {0, 20480, 5120, 2031, 604};
    }

    // Shows the card at a position (face down when back is set), dimmed by amount.
    void showCard(int pos, int code, bool back = false, int amount = 0)
    {
        CardHolder* h = holders.CardPic[static_cast<size_t>(pos)];
        // The code is ignored for a face-down card. The strip is chosen by s.CardStyle at the time
        // of the call, so a scene must set the style before showing cards.
        const int cell = back ? card::BackCell : card::cellOf(code);
        h->setPicture(pictures.cardStrip(s.CardStyle).cell(cell));
        brightness::SetBrightness(*h, amount);
        h->show();
    }

    // Draws the board (then what `after` draws, such as a blinking row) with the cards on it.
    QImage compose(const std::function<void(Draw&)>& after = {})
    {
        Draw draw(board, pictures, layout, g, s, window);
        draw.DrawBoard();
        if (after)
            after(draw);
        // The later layers go onto a copy, so board itself holds only what Draw painted.
        QImage out = board.copy();
        if (window.ShapeJPVisible)
            effects::applyHighlightBar(out, window.ShapeJP);
        QPainter p(&out);
        if (layout.ScrollStripH > 0) {
            p.fillRect(layout.picScroll, QColor(72, 118, 163));
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setBold(true);
            f.setPointSize(layout.ScrollFontSize);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(layout.picScroll.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("~ Selamat Bermain. Good Luck ~"));
        }
        // Display mode 2 uses the picture img60, any other mode img50.
        if (window.PicLogoVisible)
            p.drawImage(layout.PicLogo, layout.DisplayMode == 2 ? pictures.img60 : pictures.img50);
        // The parent is never shown, so isVisible() would be false for every holder.
        // isVisibleTo(&parent) tells whether the holder would show if the parent did, which is
        // true after showCard. The holders are painted in index order, so where cards overlap the
        // later one lies on top.
        for (CardHolder* h : holders.CardPic)
            if (h->isVisibleTo(&parent))
                p.drawImage(h->pos(), h->shownImage());
        return out;
    }

    // The order of these members matters: they are constructed from top to bottom, and modes
    // refers to most of those above it while holders takes the address of parent.
    QWidget parent;
    Globals g;
    GameState s;
    TableWindowState window;
    Pictures pictures;
    Layout layout;
    QImage board;
    SceneWindow host;
    CardHolderSets holders;
    DisplayModes modes;
};

// Cards of the scenes by code: suit row x 13 + rank.
constexpr int C(int suit, int rank)
{
    return suit * 13 + rank;
}

QImage Idle()
{
    Table t(2);
    t.g.TableCredit = 1500;
    t.window.PicLogoVisible = true;
    // Draws on t.board, the same image that compose draws the board on next.
    Draw(t.board, t.pictures, t.layout, t.g, t.s, t.window).DrawEmptyBets();
    return t.compose();
}

QImage StepThree()
{
    Table t(2);
    t.g.TableCredit = 1370;
    t.s.RoundActive = true;
    t.s.Step = 3;
    t.s.StepBet = {0, 50, 50, 30, 0};
    t.s.FullHouseRank = 12;
    // The cards at positions 1 and 3 are shown face down. The three open ones all have rank 12, in
    // line with FullHouseRank above.
    const int cards[] = {C(1, 12), C(0, 4), C(2, 12), C(3, 9), C(0, 12)};
    for (int i = 0; i < 5; ++i)
        t.showCard(i, cards[i], i == 1 || i == 3);
    return t.compose();
}

QImage WinBlinking()
{
    Table t(2);
    t.g.TableCredit = 1300;
    t.g.WinPending = true;
    t.s.RoundActive = true;
    t.s.Step = 4;
    t.s.StepBet = {0, 50, 50, 50, 50};
    // Four bets of 50 make 200, and ten times that is 2000; change it together with StepBet.
    t.s.TotalBetX10 = 2000;
    t.s.HandCode = 5;
    t.s.WinCounter = 1400;
    t.s.ResultState = 2;
    // Three nines and two threes make the hand. The last two cards, at positions 5 and 6, are not
    // part of it and are dimmed.
    const int cards[] = {C(1, 9), C(0, 9), C(2, 3), C(3, 9), C(1, 3), C(0, 13), C(2, 6)};
    for (int i = 0; i < 7; ++i)
        t.showCard(i, cards[i], false, (i == 5 || i == 6) ? -70 : 0);
    // The row passed here has to be the one in HandCode.
    return t.compose([](Draw& d) { d.DrawPayRow(5, false); }); // the blink's shown phase
}

QImage PureResult(int mode)
{
    Table t(mode);
    t.g.TableCredit = 800;
    t.g.WinPending = true;
    t.s.RoundActive = true;
    t.s.Step = 4;
    t.s.StepBet = {0, 50, 50, 50, 50};
    t.s.TotalBetX10 = 2000;
    t.s.HandCode = 4;
    t.s.PureHand = true;
    t.s.ShowHandPanel = true;
    t.s.WinCounter = 20000;
    t.s.ResultState = 2;
    // Rank 1 in all four suits plus a joker make up the five cards of the hand; the other two are
    // dimmed.
    const int cards[] = {C(0, 1), C(1, 1), C(2, 1), C(3, 1), card::RedJoker, C(1, 8), C(0, 2)};
    for (int i = 0; i < 7; ++i)
        t.showCard(i, cards[i], false, (i == 5 || i == 6) ? -70 : 0);
    return t.compose([](Draw& d) { d.DrawPayRow(4, false); });
}

QImage LargeSport()
{
    Table t(3);
    t.g.TableCredit = 9950;
    // Set before showCard, which picks the card strip by this style.
    t.s.CardStyle = 1;
    t.s.RoundActive = true;
    t.s.Step = 2;
    t.s.StepBet = {0, 50, 0, 0, 0};
    t.s.FullHouseRank = 1;
    const int cards[] = {C(2, 11), C(0, 1), card::BlackJoker};
    for (int i = 0; i < 3; ++i)
        t.showCard(i, cards[i], i == 1);
    return t.compose();
}

// The cards of a finished four-of-a-kind round.
void ShowFourOfAKind(Table& t)
{
    const int cards[] = {C(0, 7), C(1, 7), C(2, 7), C(3, 7), C(1, 2), C(0, 13), C(2, 5)};
    for (int i = 0; i < 7; ++i)
        t.showCard(i, cards[i], false, (i == 5 || i == 6) ? -70 : 0);
}

// A four-of-a-kind jackpot prize of 604 in the middle of its count: 283 are in the credit,
// the row's jackpot figure shows the 321 left.
QImage PrizeCount()
{
    Table t(2);
    t.g.TableCredit = 1000 + 283;
    t.g.WinPending = true;
    t.s.RoundActive = true;
    t.s.Step = 4;
    t.s.StepBet = {0, 10, 10, 10, 10};
    t.s.HandCode = 4;
    t.s.PayingJackpot = true;
    // Replaces the 604 from the constructor with what is left to pay: 604 - 283 = 321. The credit,
    // this value and the figure drawn below must agree.
    t.s.Jackpot[4] = 321;
    t.s.ResultState = 2;
    ShowFourOfAKind(t);
    return t.compose([](Draw& d) { d.DrawJackpotFigure(321, 4); });
}

// The jackpot highlight has stopped on the player's STRAIGHT row: the row pays nothing now.
// The board showed the row with its amount before, so leftovers would show beside the new text.
QImage JackpotLanding(int mode)
{
    Table t(mode);
    t.g.TableCredit = 960;
    t.g.WinPending = true;
    t.s.RoundActive = true;
    t.s.Step = 4;
    t.s.StepBet = {0, 10, 10, 10, 10};
    t.s.HandCode = 7;
    t.s.ResultState = 2;
    ShowFourOfAKind(t);
    // This first drawing must happen before the jackpot fields are set. compose then draws on the
    // same board image, so the old row is really there to be painted over.
    Draw(t.board, t.pictures, t.layout, t.g, t.s, t.window).DrawBoard();
    t.s.JackpotHit = true;
    // The same row as HandCode and as the one drawn below. ShapeJPVisible makes compose apply the
    // highlight bar too.
    t.s.HighlightRow = 7;
    t.window.ShapeJPVisible = true;
    return t.compose([](Draw& d) { d.drawHighlightRow(7, " STRAIGHT", glyph::White, 0, glyph::Yellow); });
}

// A double-up row after a won SMALL guess, in a display mode and card style: the turned card
// at the left, then six overlapping cards with several tens among them.
QImage Gamble(int mode, int style)
{
    Table t(mode);
    t.g.TableCredit = 1200;
    t.g.WinPending = true;
    t.s.CardStyle = static_cast<uint8_t>(style);
    t.s.Step = 4;
    t.s.StepBet = {0, 10, 10, 10, 10};
    t.s.HandCode = 9;
    t.s.GambleActive = true;
    t.s.GambleWon = true;
    t.s.GambleStake = 80;
    t.s.GambleChoice = "SMALL";
    const int cards[] = {C(1, 4), C(0, 10), C(1, 9), C(2, 10), C(3, 12), C(1, 10), C(0, 1)};
    // All seven cards take the top edge of the first normal card place; only their left edges come
    // from the double-up layout.
    const int top = t.layout.CardPlace[0].top();
    for (int i = 0; i < 7; ++i) {
        t.holders.CardPic[static_cast<size_t>(i)]->move(t.layout.GambleCardLeft[static_cast<size_t>(i)], top);
        t.showCard(i, cards[i]);
    }
    // The window state keeps its own position for the first card, so it is moved along with the
    // holder before compose hands that state to Draw.
    t.window.CardPic0.moveTo(t.layout.GambleCardLeft[0], top);
    return t.compose();
}

} // namespace

// Needs a running QApplication, since every Table creates a widget. Several scenes are rendered in
// modes 2 and 3, and the double-up row in both card styles as well.
std::vector<SceneFile> RenderScenes()
{
    return {
        {QStringLiteral("idle.png"), Idle()},
        {QStringLiteral("step3.png"), StepThree()},
        {QStringLiteral("win-blinking.png"), WinBlinking()},
        {QStringLiteral("pure-result.png"), PureResult(2)},
        {QStringLiteral("large-pure-result.png"), PureResult(3)},
        {QStringLiteral("large-sport-step2.png"), LargeSport()},
        {QStringLiteral("prize-count.png"), PrizeCount()},
        {QStringLiteral("jackpot-landing.png"), JackpotLanding(2)},
        {QStringLiteral("large-jackpot-landing.png"), JackpotLanding(3)},
        {QStringLiteral("gamble.png"), Gamble(2, 0)},
        {QStringLiteral("gamble-sport.png"), Gamble(2, 1)},
        {QStringLiteral("large-gamble.png"), Gamble(3, 0)},
        {QStringLiteral("large-gamble-sport.png"), Gamble(3, 1)},
    };
}
