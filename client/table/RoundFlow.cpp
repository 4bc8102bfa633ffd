// Bets, step requests, dealing and the end of a round.
#include "table/RoundFlow.h"
#include "net/Connection.h"
#include "net/SendCommand.h"
#include "proto/Messages.h"
#include "table/TableContext.h"
#include "table/TableGame.h"
#include "table/TableView.h"

#include <QEventLoop>

#include <algorithm>

namespace {

// Keeps the text so that TimerCek_Timer can send the same request again while no answer has come.
void sendStepRequest(TableContext& ctx, const std::string& text)
{
    ctx.game.LastStepRequest = text;
    Global::SendCommand(ctx, text);
}

} // namespace

namespace Global {

// Raises the current step's bet by up to amount, then requests a new round if one is due. With
// dealOnly the bet is left alone and a pending round is requested whatever the bet is. Without
// credit a bet call returns at once, with no redraw.
void PlaceBet(TableContext& ctx, int amount, bool dealOnly)
{
    GameState& s = ctx.game;
    Globals& g = ctx.g;
    s.ShowLastRound = false;
    if (!dealOnly) {
        if (g.TableCredit == 0)
            return;
        const int b =
            std::max(0, std::min({amount, static_cast<int>(g.TableCredit), static_cast<int>(s.MaxBet)}));
        const size_t step = std::clamp<size_t>(s.Step, 1, 4);
        const int before = s.StepBet[step];
        // A later step can't be bet higher than the step before it. With 20 on step 1, 15 on step
        // 2 and an amount of 10, step 2 rises to 20 and the credit falls by 5.
        const int limit = step == 1 ? s.MaxBet : s.StepBet[step - 1];
        const int after = std::min(before + b, limit);
        // A bet is never lowered here: if it is already above the limit it stays, and the credit
        // changes by nothing.
        s.StepBet[step] = static_cast<uint8_t>(std::max(after, before));
        g.TableCredit -= s.StepBet[step] - before;
        s.RoundActive = true;
    }
    const int current = s.StepBet[std::clamp<size_t>(s.Step, 1, 4)];
    // The round is requested once the bet can't grow, at MaxBet or with the credit used up, or on
    // dealOnly. Clearing NewRoundPending keeps a further call from requesting it twice.
    if (s.NewRoundPending &&
        (dealOnly || current == s.MaxBet || (current < s.MaxBet && g.TableCredit == 0))) {
        s.NewRoundPending = false;
        s.AwaitingCards = true;
        s.StepWaitTicks = 0;
        s.TableCards = {};
        sendStepRequest(ctx, msg::compose(msg::NewRound{.rank = s.FullHouseRank}));
    }
    // With no credit left the player can't raise, so the step is dealt without a key. If the round
    // was requested just above, AwaitingCards holds this back.
    if (!s.NewRoundPending && !s.AwaitingCards && g.TableCredit == 0)
        ctx.table().round.Draw_Card(s.Step);
    s.TotalBetX10 = 10 * s.totalBet();
    if (TableView* v = ctx.table().view())
        v->redrawBoard(false);
}

} // namespace Global

RoundFlow::RoundFlow(TableContext& ctx, TableGame& table) : ctx_(ctx), s_(ctx.game), g_(ctx.g), table_(table)
{
    struct TimerSetup
    {
        QTimer* timer;
        int interval;
        void (RoundFlow::*tick)();
    };
    // The timers are only set up here; each is started by the step that needs it.
    const TimerSetup timers[] = {
        {&TimerWait, 100, &RoundFlow::TimerWait_Timer},
        {&Timer_DrawCard, 100, &RoundFlow::Timer_DrawCard_Timer},
        {&TimerCek, 500, &RoundFlow::TimerCek_Timer},
        {&Timer_Temp, 400, &RoundFlow::Timer_Temp_Timer},
        {&TimerRedraw, 300, &RoundFlow::TimerRedraw_Timer},
    };
    for (const TimerSetup& t : timers) {
        t.timer->setInterval(t.interval);
        connect(t.timer, &QTimer::timeout, this, t.tick);
    }
}

TableView* RoundFlow::view() const
{
    return table_.view();
}

// Starts a deal without blocking: TimerWait polls until the cards may be dealt, while TimerCek
// watches for a missing answer. The step is kept in tipe for the tick that begins the dealing.
void RoundFlow::Draw_Card(int step)
{
    if (s_.Dealing)
        return;
    s_.StepWaitTicks = 0;
    TimerCek.start();
    tipe = step;
    TimerWait.start();
}

void RoundFlow::TimerWait_Timer()
{
    s_.Dealing = true;
    if (s_.AwaitingCards || !s_.CardsReady)
        return;
    TimerWait.stop();
    Draw_Card_Real(tipe, false);
}

// Sets how many cards the step deals and starts the dealing timer. With skipPrevBet nothing is
// requested, which suits a resumed round whose cards are already stored.
void RoundFlow::Draw_Card_Real(int step, bool skipPrevBet)
{
    if (!skipPrevBet) {
        // Step 1 needs no new wait, since its cards come with the new round's answer. Later steps
        // raise AwaitingCards, which holds Timer_DrawCard_Timer until the answer has cleared it.
        if (s_.Step > 1) {
            s_.AwaitingCards = true;
            s_.CardsReady = false;
        }
        ctx_.temp().idle = 0;
        if (OpenAllCard)
            sendStepRequest(ctx_, msg::compose(msg::OpenAllQuery{.step = s_.Step}));
        else if (s_.Step > 1)
            sendStepRequest(ctx_, msg::compose(msg::StepQuery{.step = s_.Step}));
    }
    switch (step) {
    case 1:
        CardsToDeal = 3;
        if (view())
            view()->setLogoVisible(false);
        break;
    case 2:
        CardsToDeal = 2;
        break;
    case 3:
        CardsToDeal = 1;
        s_.ShowHandPanel = true;
        break;
    // Steps 1 to 3 deal 3, 2 and 1 cards into positions 0 to 5. The last step also counts 3:
    // position 6, then positions 1 and 3 turned over.
    default:
        CardsToDeal = 3;
        break;
    }
    Timer_DrawCard.start();
}

void RoundFlow::showDealtCard(int position)
{
    if (!view() || position < 0 || position >= GameState::Positions)
        return;
    const int code = s_.TableCards[static_cast<size_t>(position)];
    // Positions 1 and 3 stay covered through step 3; a code that is no card shows the back as
    // well.
    const bool faceDown = s_.Step <= 3 && (position == 1 || position == 3);
    view()->setCardPicture(position, faceDown || !card::isCard(code) ? card::BackCell : card::cellOf(code));
    view()->setCardBrightness(position, 0);
    view()->setCardVisible(position, true);
}

void RoundFlow::Timer_DrawCard_Timer()
{
    if (s_.AwaitingCards)
        return;
    // Reaching this point means the cards are there, so repeating the request and counting towards
    // a lost connection must end.
    TimerCek.stop();
    if (s_.Step <= 3) {
        showDealtCard(NextCardSlot);
        ++NextCardSlot;
        --CardsToDeal;
        if (CardsToDeal > 0)
            return;
        ++s_.Step;
        // When all cards are opened at once the timer keeps running into the next step, so Dealing
        // and Busy are not cleared between steps.
        if (OpenAllCard) {
            CardsToDeal = CardsPerStep[std::clamp<size_t>(s_.Step, 1, 4)];
            return;
        }
        Timer_DrawCard.stop();
        if (view())
            view()->setGamePointer(true);
        g_.Busy = false;
        s_.Dealing = false;
        return;
    }
    // Step 4: the last card face up, then the two face-down cards are turned over.
    if (CardsToDeal > 0) {
        // Only 6, 1 and 3 are valid here, in that order; any other slot starts again at 6.
        if (NextCardSlot < 1 || NextCardSlot > 6 || NextCardSlot == 2 || NextCardSlot == 4 ||
            NextCardSlot == 5)
            NextCardSlot = 6;
        showDealtCard(NextCardSlot);
        NextCardSlot = NextCardSlot == 6 ? 1 : 3;
        --CardsToDeal;
    }
    // The cards may be out before the result is in; the timer then keeps ticking until ResultState
    // is 1. endRound sets it to 2, so the round ends once.
    if (CardsToDeal == 0 && s_.ResultState == 1)
        endRound();
}

void RoundFlow::endRound()
{
    ShowResultMarks();
    Timer_DrawCard.stop();
    s_.Dealing = false;
    g_.Busy = false;
    s_.ResultReceived = false;
    IdleTicks = 0;
    if (view())
        view()->setGamePointer(true);
    if (s_.HandCode != 0) {
        g_.WinPending = true;
        // Hand codes 1 to 4 without a jackpot hit, and 5 with the bonus, are transferred at once.
        // Other wins stay pending, which lets Gamble::keyDown take the player's keys.
        if (s_.HandCode <= 4 && !s_.JackpotHit) {
            table_.transfer.TransferMoney();
        } else if (s_.HandCode == 5 && s_.FullHouseBonus == '1') {
            s_.PayingWin = false;
            table_.transfer.TransferMoney();
        }
    } else {
        g_.WinPending = false;
    }
    if (!g_.WinPending)
        Timer_Temp.start();
    s_.ResultState = 2;
}

void RoundFlow::ShowResultMarks()
{
    if (!s_.DimPending)
        return;
    if (s_.JackpotHit) {
        s_.HighlightRow = 11;
        table_.attract.HighlightLapDone = false;
        if (view()) {
            view()->setHighlightBarVisible(false);
            view()->setJackpotPictureVisible(true);
        }
        TimerRedraw.start();
    }
    table_.attract.startBlink();
    for (size_t i = 1; i <= 2; ++i) {
        // A spare position outside 0 to 6 dims nothing.
        const int position = s_.SpareCard[i];
        if (position >= 0 && position < 7 && view())
            view()->setCardBrightness(position, -70);
    }
}

void RoundFlow::TimerCek_Timer()
{
    // Draw_Card sets the count to 0, and a tick comes every 500 ms. If nothing resets it, the
    // first four ticks only count, the next six may send the request again, and the eleventh,
    // after about 5.5 s, reports the connection lost.
    if (s_.StepWaitTicks > 9) {
        TimerCek.stop();
        table_.connectionLost();
        return;
    }
    if (s_.StepWaitTicks > 3 && !s_.ResultReceived && !s_.LastStepRequest.empty())
        Global::SendCommand(ctx_, s_.LastStepRequest);
    ++s_.StepWaitTicks;
}

void RoundFlow::Timer_Temp_Timer()
{
    // Ticks come every 400 ms and the one after the delay acts: a delay of 3 takes about 1.6 s,
    // the usual 1 about 0.8 s.
    if (IdleTicks < s_.IdleDelayTicks) {
        ++IdleTicks;
        return;
    }
    s_.IdleDelayTicks = 1;
    Timer_Temp.stop();
    s_.ShowHandPanel = false;
    IdleTicks = 0;
    // A win that has become pending meanwhile keeps its bets and step.
    if (g_.WinPending)
        return;
    if (g_.TableCredit == 0) {
        s_.StepBet = {};
        s_.Step = 1;
        table_.attract.enableDemo();
    } else {
        table_.attract.disableDemo();
    }
}

void RoundFlow::stop()
{
    for (QTimer* t : {&TimerWait, &Timer_DrawCard, &TimerCek, &Timer_Temp, &TimerRedraw})
        t->stop();
}

void RoundFlow::TimerRedraw_Timer()
{
    if (view())
        view()->redrawBoard(false);
}

// Blocks the caller but runs a nested event loop, so the dealing ticks and other events still
// arrive. It also returns when the program has ended, so callers must check that before dealing
// on.
void RoundFlow::waitForDealing()
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (!Timer_DrawCard.isActive() || ctx_.programEnded())
            loop.quit();
    });
    check.start();
    // If dealing has already stopped, the loop is not entered at all.
    if (Timer_DrawCard.isActive() && !ctx_.programEnded())
        loop.exec();
}
