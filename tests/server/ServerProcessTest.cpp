// kelvira-server as a program: administration commands while it serves, thousands of bot
// rounds with gambles and a SIGKILL in the middle (nothing lost or doubled), and SIGTERM.
#include "ServerProcess.h"
#include "MoneyCheck.h"

#include "bot/LoadRun.h"
#include "bot/SyncClient.h"
#include "store/Db.h"

#include <csignal>
#include <cstdio>

namespace {

using servertest::ServerProcess;

TEST_F(ServerProcess, AdministrationWorksWhileTheServerRuns)
{
    start();
    EXPECT_EQ(admin({"user", "add", "Ani", "rahasia1", "--balance", "12500"}), 0);
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", port_));
    EXPECT_EQ(ani.login("ani", "rahasia1").value_or(""), "i:2;0;12500;Halo");
    EXPECT_EQ(admin({"deposit", "ani", "500"}), 0);
    EXPECT_EQ(ani.ask("b:481;ani", "b").value_or(""), "b:1");
    EXPECT_EQ(ani.ask("v:", "h").value_or(""), "h:100;12900"); // the deposit counts at once
    const QStringList refused[] = {
        {"user", "add", "ani", "rahasia2"}, // taken
        {"user", "add", "x", "rahasia2"},   // name too short
        {"user", "add", "budi", "pendek"},  // no digit
        {"user", "add", "budi", "rahasia1", "--balance", "-5"},
        {"deposit", "nobody", "100"},
        {"deposit", "ani", "-100"},
        {"deposit", "ani", "sepuluh"},
        {"deposit", "ani", "2147483647"}, // past the client's 32-bit balance
        {"hapus", "ani"},
        {"--port"},
    };
    for (const QStringList& words : refused) {
        QString output;
        EXPECT_NE(admin(words, &output), 0) << words.join(' ').toStdString();
        EXPECT_FALSE(output.isEmpty());
    }
    EXPECT_EQ(ani.ask("y:", "y").value_or(""), "y:");
}

TEST_F(ServerProcess, ThousandsOfRoundsAndAKillLoseOrDoubleNothing)
{
    const int tables[] = {1, 51, 101, 181, 351, 481, 2, 482};
    std::vector<bot::PlayerConfig> players;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "bot" + std::to_string(i + 1);
        ASSERT_EQ(admin({"user", "add", QString::fromStdString(name), "rahasia1", "--balance", "1000000"}),
                  0);
        bot::PlayerConfig c;
        c.port = port_;
        c.name = name;
        c.password = "rahasia1";
        c.table = tables[i];
        c.rounds = 350;
        c.gambleChance = 0.5;
        c.seed = static_cast<uint32_t>(i + 1);
        players.push_back(c);
    }
    start();
    bot::LoadRun run(players);
    run.start();
    int killed = 0;
    const bot::LoadResult r = run.run(240000, [&](qint64) {
        int rounds = 0;
        for (const auto& p : run.players())
            rounds += p->stats().rounds;
        if ((killed == 0 && rounds > 600) || (killed == 1 && rounds > 1800)) {
            ++killed;
            ::kill(static_cast<pid_t>(server_.processId()), SIGKILL);
            server_.waitForFinished();
            start();
        }
    });
    std::printf("%d rounds, %d gambles, %d reconnects, %d resumed rounds in %.1f s\n", r.rounds, r.gambles,
                r.reconnects, r.resumes, r.seconds);
    EXPECT_EQ(r.finished, 8);
    EXPECT_GE(r.rounds, 2800);
    EXPECT_EQ(killed, 2);
    EXPECT_GE(r.reconnects, 8);
    EXPECT_GE(r.resumes, 1);
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    // The database agrees with itself and with what the players saw.
    store::Db db(dir_.filePath("kelvira.db").toStdString());
    servertest::expectMoneyAddsUp(db);
    int64_t serverMoney = 0;
    store::Stmt money =
        db.query("SELECT SUM(balance) + (SELECT COALESCE(SUM(credit), 0) FROM seats) + "
                 "(SELECT COALESCE(SUM(stake), 0) FROM rounds WHERE state <> 9) FROM accounts");
    ASSERT_TRUE(money.step());
    serverMoney = money.integer(0);
    int64_t playerMoney = 0;
    for (const auto& p : run.players())
        playerMoney += p->money();
    EXPECT_EQ(serverMoney, playerMoney);
}

TEST_F(ServerProcess, SigtermStopsGracefullyAndKeepsTheRound)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "1000"}), 0);
    start();
    {
        bot::SyncClient ani;
        ASSERT_TRUE(ani.connectTo("127.0.0.1", port_));
        ani.login("ani", "rahasia1");
        ani.ask("b:481;ani", "b");
        ani.ask("v:", "h");
        ASSERT_TRUE(ani.ask("n:1", "d"));
        ::kill(static_cast<pid_t>(server_.processId()), SIGTERM);
        ASSERT_TRUE(server_.waitForFinished(10000));
        EXPECT_EQ(server_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server_.exitCode(), 0);
        EXPECT_TRUE(ani.waitClosed());
    }
    start();
    bot::SyncClient again;
    ASSERT_TRUE(again.connectTo("127.0.0.1", port_));
    EXPECT_EQ(again.login("ani", "rahasia1").value_or("").substr(0, 2), "j:");
    EXPECT_EQ(again.ask("e:2", "e").value_or("").substr(0, 2), "e:");
}

} // namespace
