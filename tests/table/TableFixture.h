#pragma once
// A client joined at a table, its commands recorded and answered with no socket, with a fake
// table window.

#include "FakeTableView.h"

#include "net/Connection.h"
#include "proto/VeskEncrypt.h"
#include "support/CommandHarness.h"
#include "table/TableGame.h"

#include <gtest/gtest.h>

#include <map>

// One client: logged in (its heartbeat runs) as "budi", the fake window as its table's view.
// A test that needs two clients side by side makes two sessions.
class TableSession
{
  public:
    TableSession()
    {
        ctx.temp().Timer_HB.start();
        ctx.table().setView(&view);
        ctx.table().SpeedValue = 50;
        g.UserName = "budi";
    }

    CommandHarness h;
    FakeTableView view;
    AppContext& ctx = h.ctx;
    GameState& s = h.ctx.game;
    Globals& g = h.ctx.g;

    TableGame& table() { return ctx.table(); }

    // The last text the client sent (waits a little for it to arrive).
    std::string lastSent()
    {
        ContextHarness::waitFor([&] { return !h.server.received().empty(); }, 1000);
        ContextHarness::pump(20);
        return h.server.received().empty() ? std::string("(nothing)") : h.server.received().back();
    }

    // Joins table 7 of the room with the credit on the table.
    void join(int room, int credit, int balance = 100000)
    {
        g.RoomValue = room;
        g.TableCredit = credit;
        g.Balance = balance;
        g.TableList = {TableEntry{}, TableEntry{"7", "", 20000, 5000, 2000, 500, "/"}};
        g.JoiningTableRow = 1;
        table().onJoined();
    }

    // The "d" message of a step: four jackpot figures in base-79 digits, the cards, the step code.
    static std::string stepCards(int step, const std::string& cards, int royal = 20001)
    {
        auto digits = [](long long v, size_t width) {
            std::string d = m_VeskEncrypt::ToBase79(v);
            return std::string(width - d.size(), '0') + d;
        };
        return "d:" + digits(royal, 3) + digits(5000, 2) + digits(2000, 2) + digits(500, 2) + cards +
               std::string(1, static_cast<char>(step));
    }

    // A result message "e" with the fields given by number (others empty).
    static std::string result(std::map<int, std::string> fields)
    {
        std::string t = "e:";
        for (int i = 1; i <= 17; ++i)
            t += fields[i] + (i < 17 ? ";" : "");
        return t;
    }

    // Runs the event loop until the cards up to the given step are dealt.
    bool waitDealt(int nextStep, int ms = 5000)
    {
        return ContextHarness::waitFor(
            [&] {
                return s.Step == nextStep && !table().round.Timer_DrawCard.isActive() &&
                       !table().round.TimerWait.isActive() && !s.Dealing;
            },
            ms);
    }
};

class TableFixture : public ::testing::Test, protected TableSession
{
};
