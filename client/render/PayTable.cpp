// The pay table on the right of the board: names, amounts, the win while it is counted,
// the blink of a won row and the markers of a pure (MURNI) result.

#include "model/GameState.h"
#include "model/Globals.h"
#include "render/Draw.h"

#include <numeric>

namespace {

int rowColour(int row)
{
    return row % 2 == 1 ? glyph::Yellow : glyph::White;
}

} // namespace

// Adds up the bets of the steps played so far, from index 1; entry 0 is not used. Three steps of
// 5, 10 and 10 give 25. The step count is held within 0 to 4, so a negative one gives an empty sum
// instead of a reversed range.
int Draw::betTotal() const
{
    if (s_.ShowLastRound) {
        const int steps = std::min<int>(s_.LastRoundSteps, 4);
        return std::accumulate(s_.LastRoundBet.begin() + 1, s_.LastRoundBet.begin() + 1 + std::max(steps, 0),
                               0);
    }
    const int steps = std::clamp<int>(s_.Step, 0, 4);
    return std::accumulate(s_.StepBet.begin() + 1, s_.StepBet.begin() + 1 + steps, 0);
}

void Draw::moveHighlightBar()
{
    const int top = Constants::HighlightRowTop(layout_, s_.HighlightRow);
    // moveTop keeps the left edge and the size; a bar that is already in place is not touched.
    if (window_.ShapeJP.top() != top)
        window_.ShapeJP.moveTop(top);
}

void Draw::DrawPayNames()
{
    // The old value is needed after the flag is set. If the upper names were last drawn in their
    // short form, the won row must be drawn here once in its full form before the blink can own
    // it.
    const bool wasPlain = PlainNamesShown;
    PlainNamesShown = true;
    for (int row = 1; row <= 4; ++row) {
        if (g_.WinPending && row == s_.HandCode && !s_.JackpotHit && wasPlain)
            continue; // the blink owns that row
        // In a jackpot hit the highlighted row gets the bar instead of text. With JackpotPayMode
        // alone, a highlighted row from 1 to 4 is left as it stands, whereas DrawLowerPayNames
        // still draws its rows in that case.
        if (row == s_.HighlightRow && s_.JackpotHit)
            moveHighlightBar();
        else if (row != s_.HighlightRow || !(s_.JackpotHit || s_.JackpotPayMode))
            DrawText(s_.HandName[static_cast<size_t>(row)], layout_.PayNameX - layout_.CellW, payRowTop(row),
                     rowColour(row), false, false);
    }
    DrawLowerPayNames();
}

// Rows 5 to 10 have one form of name, so the blink owns the won row here without a look at
// PlainNamesShown.
void Draw::DrawLowerPayNames()
{
    for (int row = 5; row <= 10; ++row) {
        if (g_.WinPending && row == s_.HandCode && !s_.JackpotHit)
            continue;
        if (row == s_.HighlightRow && s_.JackpotHit)
            moveHighlightBar();
        else
            DrawText(s_.HandName[static_cast<size_t>(row)], layout_.PayNameX - layout_.CellW, payRowTop(row),
                     rowColour(row), false, false);
    }
}

// Draws the names of rows 1 to 4 without their first character, starting one cell further right
// than DrawPayNames. The cell this frees is where DrawPureMarkers puts its red marker.
void Draw::DrawUpperPayNames()
{
    for (int row = 1; row <= 4; ++row) {
        if (g_.WinPending && row == s_.HandCode && !PlainNamesShown)
            continue;
        const std::string& name = s_.HandName[static_cast<size_t>(row)];
        // substr(1) on an empty string would throw, so an empty name starts at 0.
        DrawText(std::string_view(name).substr(name.empty() ? 0 : 1), layout_.PayNameX, payRowTop(row),
                 rowColour(row), false, false);
    }
    // Cleared after the loop, because the loop tests whether the short form was already on screen
    // before it leaves the won row to the blink.
    PlainNamesShown = false;
    if (s_.PureHand)
        DrawPureMarkers();
}

void Draw::DrawPureMarkers()
{
    // Entry 0 is a filler, so the row number serves as the index.
    static constexpr const char* Markers[5] = {"", "N", "J", "X", "2"};
    for (int row = 1; row <= 4; ++row)
        DrawText(Markers[row], layout_.PayNameX - layout_.CellW, payRowTop(row), glyph::Red, false, false);
}

// Fills the amount column and then the full-house bonus. Besides drawing it changes state: a
// negative WinCounter becomes 0 and FullHouseBonusAmount is set from the current bet. During a
// jackpot hit neither happens unless force is given.
void Draw::DrawPayValues(bool force)
{
    if (s_.JackpotHit && !force)
        return;
    const int T = betTotal();
    const bool timerTemp = timerTempRunning();
    for (int i = 1; i <= 10; ++i) {
        const auto ui = static_cast<size_t>(i);
        // The won row shows the running counter instead of its table value once the win is being
        // counted or has been.
        const bool counting = i == s_.HandCode && !s_.JackpotHit && (s_.WinCounted || timerTemp);
        int64_t amount = 0;
        if (!counting) {
            if (i == s_.HighlightRow && (s_.JackpotHit || s_.JackpotPayMode)) {
                moveHighlightBar();
                continue;
            }
            // A gamble replaces the won row's value by the stake. Otherwise the value is bet times
            // multiplier, doubled for a pure win: a bet of 25 at multiplier 7 gives 175, or 350
            // when pure. Without a bet the bare multiplier is shown.
            if ((s_.GambleActive || s_.GambleEnded) && i == s_.HandCode)
                amount = s_.GambleStake;
            else if (T != 0)
                amount = static_cast<int64_t>(T) * s_.PayMultiplier[ui] *
                         ((i == s_.HandCode && s_.PureHand) ? 2 : 1);
            else
                amount = s_.PayMultiplier[ui];
        } else {
            if (s_.HandCode >= 1 && s_.HandCode <= 4 && !s_.JackpotPayMode)
                DrawJackpotFigure(0, s_.HandCode);
            // A gamble that ended with a stake of 0 has nothing to count, so it skips the counter
            // and falls through to the ordinary drawing with 0.
            if (!s_.GambleEnded || s_.GambleStake != 0) {
                if (s_.WinCounter < 0)
                    s_.WinCounter = 0;
                DrawWinAmount(s_.HandCode, s_.WinCounter);
                continue;
            }
            amount = s_.GambleStake;
        }
        // While one of these payouts runs, the remaining amounts stay as they were last drawn. The
        // test comes after the counting branch, so the counter itself goes on.
        if (s_.PayingJackpot || s_.PayingMaxBetBonus || s_.PayingFullHouseBonus)
            continue;
        int colour = rowColour(i);
        // Rows 5 to 10, and the upper rows when there is neither a hand panel nor a pure win,
        // leave out the won row if the last round is shown with a bet or the jackpot is in pay
        // mode. In the other case a pure won row turns red and, outside a gamble, shows
        // WinCounter.
        if (i >= 5 || !(s_.ShowHandPanel || s_.PureHand)) {
            if (i == s_.HandCode &&
                ((s_.ShowLastRound && T != 0) || (!s_.ShowLastRound && s_.JackpotPayMode)))
                continue;
        } else {
            if (i == s_.HandCode && !s_.PayingJackpot && s_.PureHand && !s_.GambleActive && !s_.GambleEnded &&
                !s_.PayingMaxBetBonus)
                amount = s_.WinCounter;
            if (i == s_.HandCode && s_.PureHand)
                colour = glyph::Red;
        }
        char buf[24];
        DrawText(rightAligned(amount, 7, buf), layout_.PayValueX, payRowTop(i), colour, false, true);
    }

    // Ten times the bet, 250 for a bet of 25. It must be set before the choice below, which tests
    // it.
    s_.FullHouseBonusAmount = 10 * T;

    if (s_.PayingFullHouseBonus || s_.WinCounted || timerTemp)
        DrawFullHouseBonus(s_.TotalBetX10, false);
    else if (s_.FullHouseBonus == '1' && s_.ResultState == 2)
        DrawFullHouseBonus(0, false);
    else if (s_.FullHouseBonusAmount != 0)
        DrawFullHouseBonus(s_.FullHouseBonusAmount, s_.ShowLastRound);
    else
        DrawFullHouseBonus(0, true);

    // Puts 0 into the won row of the last round, whether the loop skipped that row or drew it.
    if (s_.ShowLastRound && s_.HandCode != 0 && T > 0)
        DrawWinAmount(s_.HandCode, 0);
}

void Draw::DrawWinAmount(int row, int32_t amount)
{
    if (row < 1 || row > 10)
        return;
    char buf[24];
    DrawText(rightAligned(amount, 7, buf), layout_.PayValueX, payRowTop(row),
             s_.PureHand ? glyph::Red : rowColour(row), false, true);
}

// Draws one phase of the blink for a row, visible or blank, and then refreshes the amounts of the
// other rows.
void Draw::DrawPayRow(int row, bool blank)
{
    if (row < 1 || row > 10)
        return;
    const int T = betTotal();
    const bool pure = s_.PureHand && row <= 4;
    const int colour = s_.PureHand ? glyph::Red : rowColour(row);
    std::string name =
        pure ? s_.JackpotHandName[static_cast<size_t>(row)] : s_.HandName[static_cast<size_t>(row)];
    int64_t amount = 0;
    // HandCode is checked against 1 to 10 before it is used as an index; outside that range the
    // amount stays 0.
    if (s_.GambleActive || s_.GambleEnded)
        amount = s_.GambleStake;
    else if (s_.HandCode >= 1 && s_.HandCode <= 10)
        amount = static_cast<int64_t>(T) * s_.PayMultiplier[s_.HandCode] * (s_.PureHand ? 2 : 1);
    char buf[24];
    // A copy of its own: it may be blanked, and the loop at the end writes over buf.
    std::string text(rightAligned(amount, 7, buf));
    if (blank) {
        // Spaces of the same length make the blank phase cover the same characters as the visible
        // one.
        name.assign(name.size(), ' ');
        text.assign(text.size(), ' ');
    }
    if (pure)
        DrawText(std::string_view(name).substr(name.empty() ? 0 : 1), layout_.PayNameX, payRowTop(row),
                 colour, false, false);
    else
        DrawText(name, layout_.PayNameX - layout_.CellW, payRowTop(row), colour, false, false);
    // Once the win is counted, this place belongs to the counter that DrawPayValues draws.
    if (!s_.WinCounted)
        DrawText(text, layout_.PayValueX, payRowTop(row), colour, false, true);
    for (int i = 1; i <= 10; ++i) {
        if (i == s_.HandCode || (s_.JackpotPayMode && i == s_.HighlightRow))
            continue;
        DrawText(rightAligned(static_cast<int64_t>(T) * s_.PayMultiplier[static_cast<size_t>(i)], 7, buf),
                 layout_.PayValueX, payRowTop(i), rowColour(i), false, true);
    }
}

void Draw::drawHighlightRow(int row, std::string_view name, int nameColour, int32_t amount, int amountColour)
{
    if (row < 1 || row > 10)
        return;
    DrawText(name, layout_.PayNameX - layout_.CellW, payRowTop(row), nameColour, false, false);
    char buf[24];
    DrawText(rightAligned(amount, 7, buf), layout_.PayValueX, payRowTop(row), amountColour, false, true);
}
