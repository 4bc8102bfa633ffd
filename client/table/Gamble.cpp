/*
 * Turns the player's keys, while a win waits, into double-up requests and keeps the stake in step
 * with them. keyDown decides from GambleActive and GambleWon whether a key is a guess, a new or
 * raised stake, or a collect. The stake functions check the limits first, then send, and move the
 * stake and the table credit without waiting for the answer. The handlers of the answers read the
 * same fields, GambleActive and GambleChoice above all.
 */
#include "table/Gamble.h"

#include "net/SendCommand.h"
#include "proto/Messages.h"
#include "table/Controls.h"
#include "table/TableContext.h"
#include "table/TableGame.h"

#include <initializer_list>
#include <string>

namespace Gamble {

namespace {

void send(TableContext& ctx, const char* word, char choice)
{
    ctx.g.Busy = true;
    const std::string guess(1, choice);
    Global::SendCommand(ctx,
                        std::string_view(word) == "f"
                            ? msg::compose(msg::GambleStart{
                                  .user = ctx.g.UserName, .tableNo = ctx.g.CurrentTableNo, .choice = guess})
                            : msg::compose(msg::GambleGuess{
                                  .user = ctx.g.UserName, .tableNo = ctx.g.CurrentTableNo, .choice = guess}));
}

// A gamble is open (outside the guess phase: its last guess won).
bool gambleOpen(const GameState& s)
{
    return s.GambleActive;
}

// Clearing GambleWon is what puts keyDown into the guess phase, also when a won gamble is raised.
void opened(GameState& s, int32_t kept)
{
    s.GambleKept = kept;
    s.GambleActive = true;
    s.GambleWon = false;
}

} // namespace

bool stakeWhole(TableContext& ctx)
{
    GameState& s = ctx.game;
    if (s.WinCounter > StakeLimit || s.GambleStake > StakeLimit)
        return false;
    send(ctx, "f", 'd');
    // An open gamble keeps its stake, which the won guess has already doubled; only a first gamble
    // starts from the win.
    if (!gambleOpen(s))
        s.GambleStake = s.WinCounter;
    opened(s, 0);
    return true;
}

bool stakeDoubled(TableContext& ctx)
{
    GameState& s = ctx.game;
    // The limit is checked before doubling, so a stake of 5000 may become 10000, which is still
    // within StakeLimit.
    if (s.WinCounter > DoubleLimit || s.GambleStake > DoubleLimit)
        return false;
    const int32_t stake = gambleOpen(s) ? s.GambleStake : s.WinCounter;
    if (ctx.g.TableCredit < stake)
        return false;
    send(ctx, "f", 'b');
    ctx.g.TableCredit -= stake;
    s.GambleStake = stake * 2;
    opened(s, 0);
    return true;
}

bool stakeHalf(TableContext& ctx)
{
    GameState& s = ctx.game;
    if (s.WinCounter > StakeLimit || s.GambleStake > StakeLimit)
        return false;
    send(ctx, "f", 's');
    // Must be read before opened() sets GambleActive, which decides the amount used. An odd stake
    // leaves the larger part to the player: of 75, 37 is staked and 38 goes to the credit.
    const int32_t whole = gambleOpen(s) ? s.GambleStake : s.WinCounter;
    s.GambleStake = whole / 2;
    opened(s, whole - s.GambleStake);
    ctx.g.TableCredit += s.GambleKept;
    return true;
}

void guess(TableContext& ctx, char choice)
{
    GameState& s = ctx.game;
    // 'x' leaves the choice empty, and OnGambleResult takes an empty choice as the stake being
    // taken.
    s.GambleChoice = choice == 'b' ? "BIG" : choice == 's' ? "SMALL" : "";
    send(ctx, "g", choice);
}

bool keyDown(TableContext& ctx, int key)
{
    using namespace Controls::vk;
    GameState& s = ctx.game;
    if (!ctx.g.WinPending || ctx.table().transfer.counting() || s.JackpotHit)
        return false;

    if (s.GambleActive && !s.GambleWon) {
        // The guess phase: every other key does nothing.
        if (Controls::keyIn(key, {Z, Enter}))
            guess(ctx, 'x');
        else if (Controls::keyIn(key, {V, Multiply}))
            guess(ctx, 'b');
        else if (Controls::keyIn(key, {X, Divide}))
            guess(ctx, 's');
        return true;
    }

    if (Controls::keyIn(key, {Enter, Z, Space, M})) {
        if (s.GambleActive) {
            // Collecting a won stake ends the gamble: the transfer pays the stake.
            s.GambleActive = false;
            s.GambleWon = false;
            s.GambleEnded = true;
        }
        Controls::collect(ctx);
        return true;
    }
    if (key == C)
        stakeWhole(ctx);
    else if (Controls::keyIn(key, {V, Multiply}))
        stakeDoubled(ctx);
    else if (Controls::keyIn(key, {X, Divide}))
        stakeHalf(ctx);
    else
        return false;
    // A refused stake also ends here, so its key still counts as handled.
    return true;
}

} // namespace Gamble
