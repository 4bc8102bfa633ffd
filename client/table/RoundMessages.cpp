// Server messages of the round: the join answer "b", the step cards "d" and the result "e".
#include "table/RoundMessages.h"

#include "net/Dispatcher.h"
#include "net/HandlerRegistry.h"
#include "proto/JackpotDigits.h"
#include "proto/Messages.h"
#include "startup/MsgBoxKu.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t toInt16(long long v)
{
    return static_cast<int16_t>(
        std::clamp<long long>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Keeps a card number within one byte, so 300 becomes 255 and a negative number 0.
uint8_t toCard(std::string_view text)
{
    return static_cast<uint8_t>(std::clamp(msg::ValInt(text), 0, 255));
}

// Positions that field 14 of the result fills, by the step the result answers.
std::vector<int> remainingPositions(int step)
{
    // Step 1 has put down positions 0 and 2, step 2 position 4 and step 3 position 5, so a result
    // at step 3 still has 1, 3, 5 and 6 to fill.
    switch (step) {
    case 4:
        return {1, 3, 6};
    case 3:
        return {1, 3, 5, 6};
    case 2:
        return {1, 3, 4, 5, 6};
    default:
        return {};
    }
}

} // namespace

namespace MessageHandler {

// A leading '1' means the seat is granted. Otherwise the text after the first two characters is a
// table list, which goes back through the dispatcher like a list message; a shorter answer gives
// an empty list.
void OnJoinAnswer(TableContext& ctx, const msg::JoinAnswer& m)
{
    const std::string& rest = m.answer;
    if (!rest.empty() && rest[0] == '1') {
        ctx.table().onJoined();
        return;
    }
    ctx.g.Busy = false;
    ctx.dispatch(msg::compose(msg::TableList{.list = rest.size() > 2 ? rest.substr(2) : std::string()}));
    // A negative row turns into a huge size_t and fails the size test, so the list is not indexed
    // out of range.
    const auto row = static_cast<size_t>(ctx.g.JoiningTableRow);
    if (row >= 1 && row < ctx.g.TableList.size() && !ctx.g.TableList[row].Occupant.empty())
        MsgBoxKu::ShowBox(ctx, "Meja sedang ditempati pemain lain, silakan pilih meja yang lain",
                          MsgBoxKu::Information, "Meja Ada Pemain");
}
const Handles<&OnJoinAnswer, Route::PrefixWhole> joinAnswer;

void OnStepCards(TableContext& ctx, const msg::StepCards& m)
{
    GameState& s = ctx.game;
    std::string text = m.cards;
    if (text.empty())
        return;
    // The last byte holds the step as a raw value, not as a digit: byte 3 is step 3, while 100 and
    // above stand for step 1.
    const int code = static_cast<unsigned char>(text.back());
    const int step = code >= 100 ? 1 : code;
    text.pop_back();
    // Late or repeated answers stop here before they change the round. The range tests come before
    // the lookup and keep its index within 1 to 4.
    if (step != s.Step || step < 1 || step > 4 || s.StepAnswered[static_cast<size_t>(step)])
        return;

    const std::string_view t(text);
    // substr throws when the start lies past the end, so a short message yields an empty view
    // instead.
    auto digits = [&](size_t from, size_t count) {
        return from < t.size() ? t.substr(from, count) : std::string_view();
    };
    const std::array<int16_t, 4> figures = jackpot::decode(t);
    std::copy(figures.begin(), figures.end(), s.Jackpot.begin() + 1);
    s.StepAnswered[static_cast<size_t>(step)] = true;

    const std::string_view cards = digits(9, std::string_view::npos);
    std::vector<std::pair<int, uint8_t>> fill;
    if (step == 1) {
        const auto parts = msg::SplitAt(cards, '|');
        fill.emplace_back(0, toCard(parts[0]));
        fill.emplace_back(2, toCard(parts.size() > 1 ? parts[1] : std::string_view()));
    } else if (step == 2) {
        fill.emplace_back(4, toCard(cards));
    } else if (step == 3) {
        fill.emplace_back(5, toCard(cards));
    }
    // Every position is checked before one is written, so a refused message leaves the table cards
    // as they were.
    for (const auto& [position, card] : fill) {
        if (s.TableCards[static_cast<size_t>(position)] != card::NoCard) {
            // The server deals a card twice: it cannot be trusted any more.
            ctx.table().connectionLost();
            return;
        }
    }
    for (const auto& [position, card] : fill)
        s.TableCards[static_cast<size_t>(position)] = card;

    s.CardsReady = true;
    s.AwaitingCards = false;
    // The step's cards are stored and marked ready by now, which the dealing started here relies
    // on.
    if (s.Step == 1 && ctx.g.TableCredit == 0)
        ctx.table().round.Draw_Card(1);
    if (TableView* v = ctx.table().view())
        v->redrawBoard(false);
}
const Handles<&OnStepCards, Route::PrefixWhole> stepCards;

void OnRoundResult(TableContext& ctx, const msg::RoundResult& m)
{
    GameState& s = ctx.game;
    Globals& g = ctx.g;
    TableGame& table = ctx.table();
    // A result counts once, for the step still open. If the step cards have already answered that
    // step, it is dropped.
    if (m.step.valInt() != s.Step || s.Step < 1 || s.Step > 4 || s.StepAnswered[s.Step])
        return;
    s.StepAnswered[s.Step] = true;
    s.LastStepRequest.clear();
    s.ResultReceived = true;
    g.Busy = true;
    const int hand = m.handRow.valInt();
    // A row outside the pay table is no win.
    s.HandCode = static_cast<uint8_t>(hand >= 1 && hand <= GameState::PayRows ? hand : 0);

    if (!m.cards.empty()) {
        const auto cards = msg::SplitAt(m.cards, '|');
        const std::vector<int> positions = remainingPositions(s.Step);
        // Stops at the shorter list, so surplus cards are ignored and missing ones leave their
        // positions unchanged.
        for (size_t i = 0; i < positions.size() && i < cards.size(); ++i)
            s.TableCards[static_cast<size_t>(positions[i])] = toCard(cards[i]);
    }
    s.PureHand = false;
    s.PayingWin = true;
    const double divisor = Global::CreditDivisor(s.CoinValue);
    const std::array<const msg::Number*, 4> figures{&m.royalFigure, &m.fiveKindFigure, &m.straightFlushFigure,
                                                    &m.fourKindFigure};
    for (int r = 1; r <= 4; ++r)
        s.Jackpot[static_cast<size_t>(r)] = toInt16(figures[static_cast<size_t>(r - 1)]->valInt());

    if (s.HandCode != 0) {
        s.FullHouseBonus = m.fullHouseBonus.empty() ? '0' : m.fullHouseBonus.text[0];
        // With multiplier 50 and a total bet of 40 the counter is 2000; a pure hand in rows 1 to 4
        // doubles it to 4000 below.
        s.WinCounter = s.PayMultiplier[s.HandCode] * s.totalBet();
        const auto spares = msg::SplitAt(m.spare, '|');
        // Turns a position counted from 1 into one counted from 0: "3" gives 2. Empty or
        // out-of-range text gives 7, which is no card position.
        auto spare = [](std::string_view t) {
            if (t.empty())
                return uint8_t{7};
            const int v = msg::ValInt(t) - 1;
            return static_cast<uint8_t>(v >= 0 && v < 7 ? v : 7);
        };
        s.SpareCard[1] = spare(spares[0]);
        s.SpareCard[2] = spares.size() > 1 ? spare(spares[1]) : uint8_t{7};
        s.DimPending = true;
        if (s.HandCode <= 4) {
            s.PayingWin = false;
            // Saved before the prize may overwrite the same row, so the figure sent by the server
            // is kept.
            s.JackpotAfter = s.Jackpot[s.HandCode];
            if (m.hitRow == "0")
                s.Jackpot[s.HandCode] = toInt16(m.prize.valInt());
            const bool pure = m.murni == "1";
            s.PureHand = pure;
            s.ShowHandPanel = pure;
            if (pure)
                s.WinCounter *= 2;
        }
        const int target = m.hitRow.valInt();
        s.JackpotHit = m.hitRow.text > std::string("0") && target >= 1 && target <= GameState::PayRows;
        if (s.JackpotHit) {
            s.JackpotTargetRow = static_cast<uint8_t>(target);
            table.round.startRedraw();
        }
        // After a win the server's totals wait here, leaving the shown credit free to be counted
        // up; without a win they apply at once.
        s.PendingBalance = m.balance.valInt();
        s.PendingCredit = msg::RoundToInt(m.credit.val() / divisor);
    } else {
        g.Balance = m.balance.valInt();
        g.TableCredit = msg::RoundToInt(m.credit.val() / divisor);
        s.DimPending = false;
        g.WinPending = false;
    }
    s.ResultState = 1;
    s.NewRoundPending = true;
    s.CardsReady = true;
    s.AwaitingCards = false;
    // With a jackpot hit the redraw timer is already running and takes over the drawing.
    if (!s.JackpotHit)
        if (TableView* v = table.view())
            v->redrawBoard(false);
}
const Handles<&OnRoundResult> roundResult;

} // namespace MessageHandler
