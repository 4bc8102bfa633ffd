// Resuming an unfinished table after login: the server sends, instead of the login answer,
// "j" (a round in its betting steps), "pg" (a round whose result is known) or "k" (a
// double-up waiting for its guess). Each rebuilds the table and replays what the player had
// seen; the client sends nothing to resume.

#include "net/Connection.h"
#include "net/HandlerRegistry.h"
#include "proto/Messages.h"
#include "table/GambleMessages.h"
#include "table/RoundMessages.h"
#include "table/Settings.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"
#include "table/frmPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A whole number from a field that must fit its variable; otherwise the message is dropped
// before anything changed.
template <typename T> T whole(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<double>(std::numeric_limits<T>::max())))
        throw std::out_of_range("resume field out of range");
    return static_cast<T>(r);
}

// The fields the three messages share, read and checked before the table changes.
struct TableFields
{
    int32_t tableNo = 0;
    std::array<uint8_t, GameState::Steps + 1> bets{};
    uint8_t rank = 1;
    int32_t credit = 0;
    int32_t balance = 0;
    std::array<int16_t, GameState::JackpotRows + 1> jackpot{};
    std::string room;
    int16_t maxBet = 0;
    double divisor = 1; // CInt of the room's credit divisor
    std::string announcement;
};

// The table fields of "j", "pg" or "k"; credit: the field of the table credit (server amount).
template <class M> TableFields readFields(const M& m, const msg::Number& credit)
{
    TableFields f;
    f.room = m.room.text;
    f.divisor = std::nearbyint(Global::CreditDivisor(f.room));
    if (f.divisor < 1)
        f.divisor = 1;
    f.tableNo = whole<int32_t>(m.tableNo.val());
    const std::array<const msg::Number*, GameState::Steps> bets{&m.bet1, &m.bet2, &m.bet3, &m.bet4};
    for (int i = 1; i <= GameState::Steps; ++i)
        f.bets[static_cast<size_t>(i)] = whole<uint8_t>(bets[static_cast<size_t>(i - 1)]->val() / f.divisor);
    f.rank = whole<uint8_t>(m.fullHouseRank.val());
    f.credit = whole<int32_t>(credit.val() / f.divisor);
    f.balance = whole<int32_t>(m.balance.val());
    const std::array<const msg::Number*, GameState::JackpotRows> figures{
        &m.royalFigure, &m.fiveKindFigure, &m.straightFlushFigure, &m.fourKindFigure};
    for (int r = 1; r <= GameState::JackpotRows; ++r)
        f.jackpot[static_cast<size_t>(r)] = whole<int16_t>(figures[static_cast<size_t>(r - 1)]->val());
    f.maxBet = std::min<int16_t>(whole<int16_t>(msg::Val(f.room) / f.divisor), 50);
    return f;
}

// Card codes separated by "|" into TableCards from position first on (missing ones are 0).
void storeCards(GameState& s, std::string_view text, size_t first)
{
    for (size_t p = first; p < GameState::Positions; ++p) {
        const size_t bar = text.find('|');
        s.TableCards[p] = static_cast<uint8_t>(std::clamp(msg::ValInt(text.substr(0, bar)), 0, 255));
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
}

// Common start, first half: the settings file and the fields.
void storeFields(TableContext& ctx, const TableFields& f)
{
    GameState& s = ctx.game;
    Globals& g = ctx.g;
    s.Resuming = true;
    Global::LoadSettings(ctx);
    g.CurrentTableNo = f.tableNo;
    s.FullHouseRank = f.rank;
    g.TableCredit = f.credit;
    g.Balance = f.balance;
    s.Jackpot = f.jackpot;
    s.CoinValue = f.room;
    g.RoomValue = msg::ValInt(f.room);
    s.MaxBet = f.maxBet;
    g.AnnouncementText = f.announcement;
}

// Common start, second half: the windows and the table start, then the step bets, which
// the start clears.
void startTable(TableContext& ctx, const TableFields& f, bool keepJackpot)
{
    if (ctx.loginWindow)
        ctx.loginWindow->hide();
    frmPlay::get(ctx).show();
    ctx.table().startGame();
    ctx.game.StepBet = f.bets;
    if (keepJackpot)
        ctx.game.Jackpot = f.jackpot;
}

void finish(TableContext& ctx)
{
    if (QWidget* chat = ctx.chatWindow; chat && chat->isVisible()) {
        chat->raise();
        chat->activateWindow();
    }
    ctx.temp().Timer1.stop();
    if (TableView* v = ctx.table().view())
        v->setWindowEnabled(true);
    if (ctx.tableWindow)
        ctx.tableWindow->setEnabled(true);
}

void redraw(TableContext& ctx)
{
    if (TableView* v = ctx.table().view())
        v->redrawBoard(false);
}

} // namespace

namespace MessageHandler {

// "j", 16 fields. The steps with a bet are dealt again one after the other. A fourth step
// with a bet has no cards without its result, so the replay stops after the third: the table
// waits at step 4 with its bet placed, and the ordinary deal asks for the result.
void OnResumeRound(TableContext& ctx, const msg::ResumeRound& m)
{
    TableFields f = readFields(m, m.credit);
    f.announcement = m.announcement;
    GameState& s = ctx.game;
    TableGame& t = ctx.table();
    storeFields(ctx, f);
    storeCards(s, m.cards, 0);
    startTable(ctx, f, true);

    s.AwaitingCards = false;
    s.Step = 1;
    t.attract.stopDemo();
    s.PlayMode = true;
    t.round.NextCardSlot = 0;
    // Steps 1 to 3 are dealt again as far as they were bet; the fourth step's cards come
    // only with the result, so a fourth bet stays on the table for the ordinary deal.
    for (size_t i = 1; i <= 3 && s.StepBet[i] > 0 && !ctx.programEnded(); ++i) {
        t.round.Draw_Card_Real(static_cast<int>(i), true);
        t.round.waitForDealing();
    }
    s.NewRoundPending = false;
    s.RoundActive = true;
    s.CardsReady = true;
    redraw(ctx);
    finish(ctx);
}
const Handles<&OnResumeRound> resumeRound;

// "pg", 24 fields: the result is applied and all seven cards are dealt quickly; the round
// ends as any round does.
void OnResumeResult(TableContext& ctx, const msg::ResumeResult& m)
{
    TableFields f = readFields(m, m.creditLeft);
    f.announcement = m.announcement;
    GameState& s = ctx.game;
    TableGame& t = ctx.table();
    storeFields(ctx, f);
    storeCards(s, m.cards, 0);
    const int dealingInterval = t.round.dealingInterval();
    s.ShowLastRound = false;
    startTable(ctx, f, false);

    s.AwaitingCards = false;
    t.attract.stopDemo();
    s.PlayMode = true;
    s.Step = 1;
    uint8_t firstUnbet = 4;
    for (uint8_t i = 1; i <= 4; ++i) {
        if (s.StepBet[i] == 0) {
            firstUnbet = i;
            break;
        }
    }
    s.TotalBetX10 = 10 * s.totalBet();
    s.NewRoundPending = false;
    s.RoundActive = false;
    s.CardsReady = false;

    // The result as the round's own result message brought it, answering step 1: the cards
    // are in place already.
    OnRoundResult(ctx, msg::RoundResult{.handRow = m.handRow,
                                        .spare = m.spare,
                                        .unused3 = m.unused17,
                                        .royalFigure = m.royalFigure,
                                        .fiveKindFigure = m.fiveKindFigure,
                                        .straightFlushFigure = m.straightFlushFigure,
                                        .fourKindFigure = m.fourKindFigure,
                                        .credit = m.credit,
                                        .balance = m.balance,
                                        .fullHouseBonus = m.fullHouseBonus,
                                        .prize = m.prize,
                                        .murni = m.murni,
                                        .hitRow = m.hitRow,
                                        .cards = m.cards,
                                        .step = 1,
                                        .unused16 = m.unused24,
                                        .unused17 = "0"});

    // All seven cards are dealt quickly and the round ends as any round does.
    t.round.setDealingInterval(10);
    t.round.OpenAllCard = true;
    t.round.NextCardSlot = 0;
    t.round.Draw_Card_Real(1, true);
    t.round.waitForDealing();

    s.Step = firstUnbet;
    redraw(ctx);
    if (m.handRow == "0")
        s.IdleDelayTicks = 4;
    s.RoundActive = true;
    t.round.setDealingInterval(dealingInterval);
    finish(ctx);
}
const Handles<&OnResumeResult> resumeResult;

// "k", 18 fields: the double-up row is shown and the player is in the guess phase.
void OnResumeGamble(TableContext& ctx, const msg::ResumeGamble& m)
{
    TableFields f = readFields(m, m.credit);
    const std::string& announcement = m.announcement;
    f.announcement = announcement.substr(0, announcement.find("}%"));
    const int32_t stake = whole<int32_t>(m.stake.val() / f.divisor);
    const int hand = m.handRow.valInt();
    GameState& s = ctx.game;
    Globals& g = ctx.g;
    TableGame& t = ctx.table();
    storeFields(ctx, f);
    s.PendingCredit = f.credit;
    s.PendingBalance = f.balance;
    s.GambleStake = stake;
    s.HandCode = static_cast<uint8_t>(hand >= 1 && hand <= GameState::PayRows ? hand : 0);
    storeCards(s, m.row, 1);
    startTable(ctx, f, true);
    // The row's jackpot figure is the server's after the round: the end of the transfer keeps it.
    if (s.HandCode >= 1 && s.HandCode <= GameState::JackpotRows)
        s.JackpotAfter = s.Jackpot[s.HandCode];

    uint8_t steps = 0;
    while (steps < GameState::Steps && s.StepBet[steps + 1u] > 0)
        ++steps;
    s.Step = std::max<uint8_t>(steps, 1);
    s.LastRoundSteps = steps;
    s.AwaitingCards = false;
    t.attract.stopDemo();
    if (TableView* v = t.view())
        v->setLogoVisible(false);
    t.attract.startBlink();
    s.PlayMode = true;
    s.GambleActive = true;
    s.GambleWon = false;
    g.WinPending = true;

    ShowGambleRow(ctx);

    s.NewRoundPending = true;
    s.RoundActive = true;
    s.CardsReady = false;
    finish(ctx);
}
const Handles<&OnResumeGamble> resumeGamble;

} // namespace MessageHandler
