// Server messages of the double-up: "f" (the row of cards) and "g" (the outcome of a guess).
#include "table/GambleMessages.h"

#include "net/HandlerRegistry.h"
#include "proto/Messages.h"
#include "table/GambleRow.h"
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

} // namespace

namespace MessageHandler {

// "f": the card codes of the row, "|"-separated, into TableCards(1), (2), ...; then the row.
void OnGambleCards(TableContext& ctx, const msg::GambleCards& m)
{
    GameState& s = ctx.game;
    if (!s.GambleActive)
        return; // no gamble was asked for: the round's cards stay as they are
    std::string_view rest(m.row);
    for (size_t position = 1; position < GameState::Positions && !rest.empty(); ++position) {
        const size_t bar = rest.find('|');
        s.TableCards[position] = toCard(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    ShowGambleRow(ctx);
}
const Handles<&OnGambleCards> gambleCards;

void ShowGambleRow(TableContext& ctx)
{
    TableGame& t = ctx.table();
    if (TableView* v = t.view()) {
        GambleRow::layOut(*v, ctx.game);
        // Forgets the turned card and guess of an earlier row, so that a new layout shows this one
        // face down.
        t.gambleRow = {true, -1, {}};
        v->setGamePointer(true);
    }
    ctx.g.Busy = false;
}

// "g": field 1 "l" lost, anything else won; field 2 the turned card; field 3 the table credit
// after the guess (server amount).
void OnGambleResult(TableContext& ctx, const msg::GambleResult& m)
{
    GameState& s = ctx.game;
    if (!s.GambleActive)
        return; // no guess is outstanding
    TableGame& t = ctx.table();
    TableView* v = t.view();
    const int turned = GambleRow::cellOf(toCard(m.card.text));
    if (v)
        GambleRow::turn(*v, turned, s.GambleChoice);
    t.gambleRow.turnedCell = turned;
    t.gambleRow.guess = s.GambleChoice;
    const double divisor = std::nearbyint(Global::CreditDivisor(s.CoinValue));
    s.PendingCredit = msg::RoundToInt(m.credit.val() / (divisor > 0 ? divisor : 1));

    if (s.GambleChoice.empty()) {
        // The stake was taken: it is counted into the credit.
        s.GambleActive = false;
        s.GambleEnded = true;
        s.PayingWin = true;
        t.transfer.TransferMoney();
    } else if (m.outcome != "l") {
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
        GambleRow::drawGuess(*v, s.GambleChoice);
        v->setGamePointer(true);
    }
    ctx.g.Busy = false;
}
const Handles<&OnGambleResult> gambleResult;

} // namespace MessageHandler
