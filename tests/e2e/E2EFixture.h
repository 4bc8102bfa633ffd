#pragma once
// A client context logged in to a real kelvira-server started for the test.

#include "app/AppContext.h"
#include "net/Connection.h"
#include "net/SendCommand.h"
#include "proto/VeskEncrypt.h"
#include "support/ClientHarness.h"
#include "support/ServerProcess.h"
#include "table/TableGame.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

class E2EFixture : public ::testing::Test
{
  protected:
    ServerProcess server;
    std::unique_ptr<AppContext> ctx;
    std::vector<BoxRequest> boxes;
    QString connectionName = QUuid::createUuid().toString();

    void SetUp() override
    {
        m_VeskEncrypt::InitTables();
        ASSERT_TRUE(server.addUser("budi", "rahasia1", 100000)) << server.output().toStdString();
        ASSERT_TRUE(server.start()) << server.output().toStdString();
        newClient();
    }

    void TearDown() override
    {
        ctx.reset();
        QSqlDatabase::removeDatabase(connectionName);
    }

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
        QSqlDatabase db = QSqlDatabase::contains(connectionName)
                              ? QSqlDatabase::database(connectionName)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(server.databasePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.isOpen())
            db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT a.balance, COALESCE(s.credit, 0) FROM accounts a "
                              "LEFT JOIN seats s ON s.account_id = a.id WHERE a.name = 'budi'"));
        if (!q.next())
            return {-1, -1};
        return {q.value(0).toLongLong(), q.value(1).toLongLong()};
    }
};
