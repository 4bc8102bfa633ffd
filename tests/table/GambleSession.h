#pragma once
// A client at a table whose round ends with a win waiting for the player, and the keys and
// answers of a double-up.

#include "TableFixture.h"

#include "app/Catalogue.h"
#include "net/Dispatcher.h"
#include "table/Controls.h"

#include <array>
#include <cstdint>
#include <string>

class GambleSession : public TableSession
{
  public:
    // Ends a round at step 4 with a row-9 win (multiplier 1) of the given bets.
    void winWaiting(std::array<uint8_t, 5> bets, int creditAfter = 5000, int balance = 8000, int credit = 0)
    {
        s.Step = 4;
        s.StepBet = bets;
        s.RoundActive = true;
        s.TableCards = {1, 2, 3, 4, 5, 6, 0};
        g.TableCredit = credit;
        MessageHandler::Dispatch(ctx, result({{1, "9"},
                                              {2, "6|7"},
                                              {8, std::to_string(creditAfter)},
                                              {9, std::to_string(balance)},
                                              {13, "0"},
                                              {15, "4"}}));
        table().round.NextCardSlot = 6;
        table().round.CardsToDeal = 3;
        for (int i = 0; i < 3; ++i)
            table().round.Timer_DrawCard_Timer();
        ASSERT_TRUE(g.WinPending);
        ASSERT_FALSE(table().transfer.TimerTransfer.isActive());
    }

    void key(int k) { Controls::keyDown(ctx, k, table().KeyHooks); }

    // Sends the key and returns the text the client sent for it ("" when nothing went out).
    std::string sentFor(int k)
    {
        const size_t before = h.server.received().size();
        key(k);
        ContextHarness::waitFor([&] { return h.server.received().size() > before; }, 300);
        return h.server.received().size() > before ? h.server.received().back() : std::string();
    }

    // The server's answer arrives.
    void answer(const std::string& text)
    {
        h.server.send(text);
        ASSERT_TRUE(ContextHarness::waitFor([&] { return !g.Busy; }, 3000)) << text;
    }

    void runCount()
    {
        for (int i = 0; i < 100000 && table().transfer.TimerTransfer.isActive(); ++i)
            table().transfer.TimerTransfer_Timer();
    }
};
