#include "table/GambleMessages.h"

#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

uint8_t toCard(std::string_view text)
{
    return static_cast<uint8_t>(std::clamp(msg::ValInt(text), 0, 255));
}

int cellOf(int code)
{
    return card::isCard(code) ? card::cellOf(code) : card::BackCell;
}

// Where the guess is drawn beside the turned card: right edge less CellW / 1.1, vertical
// middle less CellH (the board redraw uses the same place).
QPoint guessPlace(const TableView& v)
{
    const QRect r = v.cardRect(0);
    const Layout& L = v.currentLayout();
    return {static_cast<int>(std::nearbyint(r.left() + r.width() - L.CellW / 1.1)),
            static_cast<int>(std::nearbyint(r.top() + r.height() / 2.0 - L.CellH))};
}

void drawGuess(TableView& v, const GameState& s)
{
    const QPoint at = guessPlace(v);
    v.drawBoardText(s.GambleChoice, at.x(), at.y(), 0);
}

} // namespace

namespace MessageHandler {

void OnGambleCards(TableContext& ctx, const msg::Message& m)
{
    GameState& s = ctx.game;
    if (!s.GambleActive)
        return; // no gamble was asked for: the round's cards stay as they are
    std::string_view rest(m.field(1));
    for (size_t position = 1; position < GameState::Positions && !rest.empty(); ++position) {
        const size_t bar = rest.find('|');
        s.TableCards[position] = toCard(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    ShowGambleRow(ctx);
}

void ShowGambleRow(TableContext& ctx)
{
    GameState& s = ctx.game;
    if (TableView* v = ctx.table().view()) {
        const Layout& L = v->currentLayout();
        const int top = v->cardRect(0).top();
        for (int i = 0; i < GameState::Positions; ++i)
            v->setCardVisible(i, false);
        // A face-down card at the left, then the six cards fanned out beside it.
        for (int i = 0; i < GameState::Positions; ++i)
            v->moveCard(i, L.GambleCardLeft[static_cast<size_t>(i)], top);
        v->setCardPicture(0, card::BackCell);
        for (int i = 1; i < GameState::Positions; ++i)
            v->setCardPicture(i, cellOf(s.TableCards[static_cast<size_t>(i)]));
        for (int i = 0; i < GameState::Positions; ++i) {
            v->setCardBrightness(i, 0);
            v->setCardVisible(i, true);
        }
        // Blanks as long as the longest guess erase an earlier one where it was drawn.
        const QPoint guess = guessPlace(*v);
        v->drawBoardText("     ", guess.x(), guess.y(), 0);
        v->redrawBoard(false);
        v->setGamePointer(true);
    }
    ctx.g.Busy = false;
}

void OnGambleResult(TableContext& ctx, const msg::Message& m)
{
    GameState& s = ctx.game;
    if (!s.GambleActive)
        return; // no guess is outstanding
    TableGame& t = ctx.table();
    TableView* v = t.view();
    if (v) {
        v->setCardPicture(0, cellOf(toCard(m.field(2))));
        v->setCardBrightness(0, 0);
        drawGuess(*v, s);
    }
    const double divisor = std::nearbyint(Global::CreditDivisor(s.CoinValue));
    s.PendingCredit = msg::RoundToInt(msg::Val(m.field(3)) / (divisor > 0 ? divisor : 1));

    if (s.GambleChoice.empty()) {
        // The stake was taken: it is counted into the credit.
        s.GambleActive = false;
        s.GambleEnded = true;
        s.PayingWin = true;
        t.transfer.TransferMoney();
    } else if (m.field(1) != "l") {
        s.GambleStake = s.GambleStake > INT32_MAX / 2 ? INT32_MAX : s.GambleStake * 2;
        s.GambleWon = true;
    } else {
        s.GambleActive = false;
        s.GambleWon = false;
        s.GambleEnded = true;
        s.GambleStake = 0;
        s.IdleDelayTicks = 3;
        t.transfer.resetTransfer();
    }
    if (v) {
        v->redrawBoard(false);
        drawGuess(*v, s);
        v->setGamePointer(true);
    }
    ctx.g.Busy = false;
}

} // namespace MessageHandler
