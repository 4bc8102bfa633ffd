#pragma once
// A client context logged in to a real kelvira-server started for the test.

#include "app/AppContext.h"
#include "net/Connection.h"
#include "net/SendCommand.h"
#include "proto/VeskEncrypt.h"
#include "support/ClientHarness.h"
#include "support/ServerProcess.h"
#include "table/Controls.h"
#include "table/TableGame.h"

#include "store/Db.h"

#include <gtest/gtest.h>

class E2EFixture : public ::testing::Test
{
  protected:
    ServerProcess server;
    std::unique_ptr<AppContext> ctx;
    std::vector<BoxRequest> boxes;

    void SetUp() override
    {
        m_VeskEncrypt::InitTables();
        ASSERT_TRUE(server.addUser("budi", "rahasia1", 100000)) << server.output().toStdString();
        ASSERT_TRUE(server.start()) << server.output().toStdString();
        newClient();
    }

    void TearDown() override { ctx.reset(); }

    // A fresh client process stand-in: new context, connected to the server.
    void newClient()
    {
        ctx = std::make_unique<AppContext>();
        ctx->g.ServerHost = "127.0.0.1";
        ctx->g.ServerPort = server.port();
        ctx->boxPresenter = [this](const BoxRequest& r) {
            boxes.push_back(r);
            return 1;
        };
        ctx->quitHook = [] {};
        ctx->table().SpeedValue = 50;
        ctx->temp().connectToServer();
        ASSERT_TRUE(ClientHarness::waitFor(
            [&] { return ctx->temp().Winsock1.state() == platform::SocketControl::State::Connected; }));
    }

    // Sends the login request as the login form does and waits for the answer to be handled.
    void login()
    {
        ctx->g.UserName = "budi";
        Global::SendCommand(*ctx, "i:budi;rahasia1;36;00-11-22-33-44-55;kelvira");
        ASSERT_TRUE(ClientHarness::waitFor([&] { return ctx->temp().Timer_HB.isActive() || !boxes.empty(); }))
            << "no login answer";
        ASSERT_TRUE(boxes.empty()) << boxes[0].text;
    }

    // The server's own figures, read from its database: balance (coins) and the seat's credit (coins).
    std::pair<long long, long long> serverMoney()
    {
        store::Db db(server.databaseAddress());
        store::Stmt q = db.query("SELECT a.balance, COALESCE(s.credit, 0) FROM accounts a "
                                 "LEFT JOIN seats s ON s.account_id = a.id WHERE a.name = 'budi'");
        if (!q.step())
            return {-1, -1};
        return {q.integer(0), q.integer(1)};
    }
    // Joins the first free table of the room of 10 as the lobby does; row is the list row joined.
    void joinFreeTableOfTen(size_t& row)
    {
        Globals& g = ctx->g;
        g.RoomValue = 10;
        Global::SendCommand(*ctx, "a:10");
        ASSERT_TRUE(ClientHarness::waitFor([&] { return g.TableList.size() > 1; }));
        row = 1;
        while (row < g.TableList.size() && !g.TableList[row].Occupant.empty())
            ++row;
        ASSERT_LT(row, g.TableList.size());
        g.SelectedTableRow = g.JoiningTableRow = static_cast<int>(row);
        g.Busy = true;
        Global::SendCommand(*ctx, "b:" + g.TableList[row].TableNo + ";budi");
        ASSERT_TRUE(ClientHarness::waitFor([&] { return ctx->game.AtTable; }));
    }

    // After a round's result: lets an automatic transfer settle, then collects a win that waits
    // for the player (skipping the count) and waits until it is on the table.
    void collectWin()
    {
        AppContext& c = *ctx;
        Globals& g = c.g;
        if (!g.WinPending)
            return;
        ClientHarness::waitFor([&] { return !c.table().transfer.TimerTransfer.isActive(); }, 20000);
        if (g.WinPending) {
            // A key is taken only while the window takes input (a loaded machine may still be
            // showing the result).
            ASSERT_TRUE(
                ClientHarness::waitFor([&] { return Controls::inputAllowed(c) || !g.WinPending; }, 10000));
            Controls::keyDown(c, Controls::vk::Enter); // collect
            ASSERT_TRUE(ClientHarness::waitFor([&] { return c.game.WinCounted || !g.WinPending; }, 10000));
            Controls::keyDown(c, Controls::vk::Enter); // skip the count
        }
        ASSERT_TRUE(ClientHarness::waitFor([&] { return !g.WinPending; }, 30000));
    }
};
