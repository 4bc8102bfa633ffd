// kelvira-server as a program: administration commands while it serves, thousands of bot
// rounds with gambles and a SIGKILL in the middle (nothing lost or doubled), and SIGTERM.
#include "MoneyCheck.h"
#include "ServerProgram.h"

#include "bot/LoadRun.h"
#include "bot/SyncClient.h"
#include "store/Db.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

using servertest::ServerProgram;

// Drives a running server from two sides: admin() runs one operator command and gives its exit
// code, while bot::SyncClient or a team of bots plays over the network port. Both sides meet in
// one database, so a test acts on one side and checks what the other sees. An account has to be
// added before its player logs in. Stopping or killing the server and calling start() again keeps
// the port and the database, which is how the restart tests find their rounds again.
TEST_F(ServerProgram, AdministrationWorksWhileTheServerRuns)
{
    start();
    EXPECT_EQ(admin({"user", "add", "Ani", "rahasia1", "--balance", "12500"}), 0);
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    EXPECT_EQ(ani.login("ani", "rahasia1").value_or(""), "i:2;0;12500;Halo");
    EXPECT_EQ(admin({"deposit", "ani", "500"}), 0);
    EXPECT_EQ(ani.ask("b:481;ani", "b").value_or(""), "b:1");
    // 12500 + 500 makes 13000, of which 100 went to the seat as credit and 12900 stayed in the
    // balance.
    EXPECT_EQ(ani.ask("v:", "h").value_or(""), "h:100;12900"); // the deposit counts at once
    // "ani" is taken by "Ani", since names are compared without regard to case. The account
    // already holds money, so adding 2147483647, the largest signed 32-bit number, must overflow.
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
    // The same connection still gets its answer after all the refusals.
    EXPECT_EQ(ani.ask("y:", "y").value_or(""), "y:");
}

TEST_F(ServerProgram, ThousandsOfRoundsAndAKillLoseOrDoubleNothing)
{
    const std::vector<bot::PlayerConfig> players = servertest::botTeam(server_.port(), 350, 1);
    // The server is not running yet: these commands work on the database by themselves.
    for (const bot::PlayerConfig& c : players)
        ASSERT_EQ(admin({"user", "add", QString::fromStdString(c.name), "rahasia1", "--balance", "1000000"}),
                  0);
    start();
    bot::LoadRun run(players);
    run.start();
    int killed = 0;
    const bot::LoadResult r = run.run(240000, [&](qint64) {
        int rounds = 0;
        for (const auto& p : run.players())
            rounds += p->stats().rounds;
        // The counter ties each threshold to one kill, at over 600 and over 1800 of the 2800
        // rounds, so both fall while bots are still playing.
        if ((killed == 0 && rounds > 600) || (killed == 1 && rounds > 1800)) {
            ++killed;
            // SIGKILL leaves the server no chance to finish or write anything; what survives is
            // what it had committed.
            server_.kill();
            start();
        }
    });
    std::printf("%d rounds, %d gambles, %d reconnects, %d resumed rounds in %.1f s\n", r.rounds, r.gambles,
                r.reconnects, r.resumes, r.seconds);
    EXPECT_EQ(r.finished, 8);
    // 8 bots with 350 rounds each make 2800.
    EXPECT_GE(r.rounds, 2800);
    EXPECT_EQ(killed, 2);
    EXPECT_GE(r.reconnects, 8);
    // At least one round was open at a kill and was carried on after it.
    EXPECT_GE(r.resumes, 1);
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    // The database agrees with itself and with what the players saw.
    store::Db db(server_.databaseAddress());
    servertest::expectMoneyAddsUp(db);
    int64_t serverMoney = 0;
    // Money sits in three places: balances, credits on seats and stakes of rounds not in state 9.
    // An account with 900 in its balance, 60 on its seat and 40 staked counts as 1000. COALESCE is
    // needed because SUM over no rows is NULL, which would make the whole sum NULL.
    store::Stmt money =
        db.query("SELECT SUM(balance) + (SELECT COALESCE(SUM(credit), 0) FROM seats) + "
                 "(SELECT COALESCE(SUM(stake), 0) FROM rounds WHERE state <> 9) FROM accounts");
    ASSERT_TRUE(money.step());
    serverMoney = money.integer(0);
    int64_t playerMoney = 0;
    for (const auto& p : run.players())
        playerMoney += p->money();
    // Compared exactly: a payout lost or booked twice around a kill would set the two sums apart.
    EXPECT_EQ(serverMoney, playerMoney);
}

TEST_F(ServerProgram, SigtermStopsGracefullyAndKeepsTheRound)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "1000"}), 0);
    start();
    {
        bot::SyncClient ani;
        ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
        ani.login("ani", "rahasia1");
        ani.ask("b:481;ani", "b");
        ani.ask("v:", "h");
        // Asserted because the rest of the test needs a round that is open when the server stops.
        ASSERT_TRUE(ani.ask("n:1", "d"));
        ASSERT_TRUE(server_.stop()) << "SIGTERM does not stop it";
        EXPECT_EQ(server_.exitCode(), 0) << "a crash or a failure";
        EXPECT_TRUE(ani.waitClosed());
    }
    start();
    bot::SyncClient again;
    ASSERT_TRUE(again.connectTo("127.0.0.1", server_.port()));
    // A login with a round open is answered with "j:" instead of the usual "i:", and the next step
    // then continues that round.
    EXPECT_EQ(again.login("ani", "rahasia1").value_or("").substr(0, 2), "j:");
    EXPECT_EQ(again.ask("e:2", "e").value_or("").substr(0, 2), "e:");
}

TEST_F(ServerProgram, OperatorCommandsReachConnectedPlayersThroughTheControlSocket)
{
    start();
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1"}), 0);
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    ASSERT_EQ(ani.login("ani", "rahasia1").value_or(""), "i:2;0;0;Halo");
    EXPECT_EQ(ani.waitFor("ma").value_or(""), "ma:Operator");
    const QFileInfo socket(server_.filePath("kelvira.db.ctl"));
    ASSERT_TRUE(socket.exists());
    // Masks out the owner's bits and expects nothing left. On Linux, connecting to a socket file
    // takes write permission on it.
    EXPECT_EQ(socket.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions())
        << "the owner's only";

    // A deposit confirmation approved by the operator.
    EXPECT_EQ(ani.ask("kdp:50000", "kdp").value_or("").substr(0, 6), "kdp:1;");
    QString output;
    EXPECT_EQ(admin({"confirmations"}, &output), 0);
    EXPECT_TRUE(output.contains("ani") && output.contains("50000")) << output.toStdString();
    EXPECT_EQ(admin({"confirmation", "approve", "1"}, &output), 0);
    EXPECT_TRUE(output.contains("told")) << output.toStdString();
    EXPECT_EQ(ani.waitFor("r").value_or(""), "r:Deposit sebesar 50,000c sudah masuk;50000;");
    // A deposit the operator books directly is pushed the same way.
    EXPECT_EQ(admin({"deposit", "ANI", "1000"}, &output), 0);
    EXPECT_TRUE(output.contains("new balance 51000") && output.contains("told")) << output.toStdString();
    EXPECT_EQ(ani.waitFor("r").value_or(""), "r:Deposit sebesar 1,000c sudah masuk;51000;");

    // A withdrawal rejected: the money comes back and the player hears of it.
    EXPECT_EQ(ani.ask("p:1000;rahasia1", "p").value_or("").substr(0, 8), "p:1;5000");
    // The request took 1000 off 51000; the rejection brings the balance back to 51000, which the
    // final figure relies on.
    EXPECT_EQ(admin({"withdrawal", "reject", "1"}), 0);
    EXPECT_EQ(ani.waitFor("r").value_or("").substr(0, 2), "r:");

    // Chat both ways, and the lock.
    ani.send("s:ani;Operator;halo; ada orang?");
    // The player gets no reply to a chat line; it waits for the operator, with the semicolon
    // inside its text kept.
    EXPECT_TRUE(ani.silent("s", 200));
    EXPECT_EQ(admin({"chat", "lines", "ani"}, &output), 0);
    EXPECT_TRUE(output.contains("halo; ada orang?")) << output.toStdString();
    EXPECT_EQ(admin({"chat", "reply", "ani", "ada,", "silakan"}), 0);
    EXPECT_EQ(ani.waitFor("s").value_or(""), "s:Operator>ada, silakan;");
    EXPECT_EQ(admin({"chat", "lock", "ani"}), 0);
    EXPECT_EQ(ani.waitFor("lc").value_or(""), "lc:0");

    // A transfer needs the sender's mobile number, which the operator sets for players it adds.
    ASSERT_EQ(admin({"user", "add", "budi", "rahasia1"}), 0);
    EXPECT_EQ(ani.ask("q:budi;500;rahasia1;081234567890", "q").value_or("").substr(0, 4), "q:3;");
    // The same request is refused with 3 before the number is set and accepted with 1 after.
    EXPECT_EQ(admin({"user", "mobile", "ani", "081234567890"}), 0);
    EXPECT_EQ(ani.ask("q:budi;500;rahasia1;081234567890", "q").value_or("").substr(0, 4), "q:1;");

    // The bonus credit granted by the operator reaches the player at once, as its total, and
    // moves into the balance.
    EXPECT_EQ(admin({"bonus", "ani", "300"}, &output), 0);
    EXPECT_TRUE(output.contains("told")) << output.toStdString();
    EXPECT_EQ(ani.waitFor("bnc").value_or(""), "bnc:300");
    EXPECT_EQ(admin({"bonus", "ani", "400"}), 0);
    // 300 + 400: the message carries the total, not the latest grant.
    EXPECT_EQ(ani.waitFor("bnc").value_or(""), "bnc:700");
    EXPECT_EQ(ani.ask("bnc:", "bnc").value_or(""), "bnc:700");
    EXPECT_EQ(ani.ask("tbc:", "tbc").value_or("").substr(0, 6), "tbc:1;");

    // These run before the balance is read, so a refused command that still booked money for ani
    // would show there.
    const QStringList refused[] = {
        {"confirmation", "approve", "1"}, // decided already
        {"withdrawal", "pay", "x"},       {"withdrawal", "pay", "-1"}, {"chat", "reply", "nobody", "x"},
        {"bonus", "ani", "-5"},           {"reset", "done", "9"},      {"user", "mobile", "ani", "12345"},
    };
    for (const QStringList& words : refused)
        EXPECT_NE(admin(words), 0) << words.join(' ').toStdString();

    store::Db db(server_.databaseAddress());
    servertest::expectMoneyAddsUp(db);
    store::Stmt balance = db.query("SELECT balance FROM accounts WHERE name = 'ani'");
    ASSERT_TRUE(balance.step());
    // 50000 + 1000 deposited, 1000 withdrawn and returned, 500 sent to budi, 700 of bonus moved
    // in: 51200.
    EXPECT_EQ(balance.integer(0), 51200);
}

} // namespace
