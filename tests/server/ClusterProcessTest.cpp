// Two kelvira-server processes on one PostgreSQL database, alone and behind HAProxy: pushes and
// a second login across processes, and a SIGKILL of one process with players mid-round who log
// in again through the balancer. Runs when KELVIRA_TEST_PG holds a PostgreSQL address (see
// tools/pg-test-cluster.sh); each test works in a database of its own.
#include "MoneyCheck.h"
#include "ServerProgram.h"

#include "bot/LoadRun.h"
#include "bot/SyncClient.h"
#include "store/Db.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <libpq-fe.h>

#include <cstdio>
#include <optional>

namespace {

// Runs one statement on the address; empty on success, else the server's message.
std::string execute(const std::string& address, const std::string& sql)
{
    PGconn* c = PQconnectdb(address.c_str());
    std::string error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            error = PQerrorMessage(c);
        PQclear(r);
    }
    PQfinish(c);
    return error;
}

class Cluster : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const QString base = qEnvironmentVariable("KELVIRA_TEST_PG");
        if (base.isEmpty())
            GTEST_SKIP() << "KELVIRA_TEST_PG is not set: no PostgreSQL to run several processes on";
        base_ = base.toStdString();
        name_ = "kelvira_cluster_" + std::to_string(QRandomGenerator::global()->generate() % 1000000000u);
        // SQL_ASCII keeps the players' texts byte for byte, as the server needs.
        ASSERT_EQ(execute(base_, "CREATE DATABASE " + name_ +
                                     " ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"),
                  "");
        created_ = true;
        // The same address with the new database's name in place of the first one's.
        QString address = base;
        address.replace(QRegularExpression("^(postgres(?:ql)?://[^/]*/)[^?]*"),
                        "\\1" + QString::fromStdString(name_));
        address_ = address;
        // Each process has a control socket of its own; the administration commands use the first's.
        servers_[0].emplace(address_.toStdString());
        servers_[0]->configure("announcement=Halo\ntick_seconds=1\n");
        servers_[0]->addArguments({"--console", "off", "--control-socket", controlSocket(0)});
        servers_[1].emplace(address_.toStdString(), servers_[0]->configFile());
        servers_[1]->addArguments({"--console", "off"});
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            if (servers_[i] && HasFailure())
                std::fprintf(stderr, "process %d:\n%s\n", i, servers_[i]->output().toLocal8Bit().constData());
        // The processes end before their database goes.
        for (std::optional<ServerProcess>& server : servers_)
            server.reset();
        if (balancer_.state() != QProcess::NotRunning) {
            balancer_.kill();
            balancer_.waitForFinished();
        }
        if (created_)
            execute(base_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }
    QString controlSocket(int i) const { return servers_[0]->filePath(QString("control%1").arg(i)); }
    int admin(const QStringList& words) { return servers_[0]->admin(words); }
    static bool waitListening(quint16 port)
    {
        for (int i = 0; i < 200; ++i) {
            bot::SyncClient probe;
            if (probe.connectTo("127.0.0.1", port, 200))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    void startServer(int i)
    {
        const int socket = sharedControl_ ? 0 : i;
        ASSERT_TRUE(servers_[i]->start({"--control-socket", controlSocket(socket)}))
            << "process " << i << " does not listen";
    }
    // Waits until process i has logged text since it started.
    bool waitLog(int i, const QString& text, int ms = 10000) { return servers_[i]->waitForLog(text, ms); }
    void kill(int i) { servers_[i]->kill(); }
    quint16 port(int i) const { return servers_[i]->port(); }
    // HAProxy with the shipped example, its addresses changed to this test's ports.
    void startBalancer()
    {
        QString haproxy = QStandardPaths::findExecutable("haproxy");
        if (haproxy.isEmpty())
            haproxy = QStandardPaths::findExecutable("haproxy", {"/usr/sbin", "/usr/local/sbin"});
        ASSERT_FALSE(haproxy.isEmpty()) << "HAProxy is not installed (Debian: haproxy)";
        QFile example(KELVIRA_HAPROXY_EXAMPLE);
        ASSERT_TRUE(example.open(QIODevice::ReadOnly));
        QString cfg = QString::fromUtf8(example.readAll());
        front_ = freePort();
        cfg.replace(QRegularExpression("bind :\\d+"), QString("bind 127.0.0.1:%1").arg(front_));
        cfg.replace(QRegularExpression("(server game1 127\\.0\\.0\\.1:)\\d+"), QString("\\1%1").arg(port(0)));
        cfg.replace(QRegularExpression("(server game2 127\\.0\\.0\\.1:)\\d+"), QString("\\1%1").arg(port(1)));
        cfg.replace("maxconn 20000", "maxconn 200");
        QFile out(servers_[0]->filePath("haproxy.cfg"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(cfg.toUtf8());
        out.close();
        balancer_.setProcessChannelMode(QProcess::ForwardedChannels);
        balancer_.start(haproxy, {"-db", "-f", out.fileName()});
        ASSERT_TRUE(balancer_.waitForStarted());
        ASSERT_TRUE(waitListening(front_)) << "HAProxy does not listen";
    }
    std::unique_ptr<store::Db> openDb() { return std::make_unique<store::Db>(address_.toStdString()); }
    void expectMoneyMatches(const std::vector<std::unique_ptr<bot::Player>>* players = nullptr)
    {
        auto db = openDb();
        servertest::expectMoneyAddsUp(*db);
        if (!players)
            return;
        store::Stmt money =
            db->query("SELECT SUM(balance) + (SELECT COALESCE(SUM(credit), 0) FROM seats) + "
                      "(SELECT COALESCE(SUM(stake), 0) FROM rounds WHERE state <> 9) FROM accounts");
        ASSERT_TRUE(money.step());
        int64_t playerMoney = 0;
        for (const auto& p : *players)
            playerMoney += p->money();
        EXPECT_EQ(money.integer(0), playerMoney);
    }

    std::string base_;
    std::string name_;
    bool created_ = false;
    QString address_;
    std::optional<ServerProcess> servers_[2];
    quint16 front_ = 0;
    bool sharedControl_ = false; // both processes want the first's control socket
    QProcess balancer_;
};

TEST_F(Cluster, PushesAndASecondLoginReachTheOtherProcess)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "50000"}), 0);
    ASSERT_EQ(admin({"user", "add", "budi", "rahasia1", "--balance", "1000"}), 0);
    openDb()->query("UPDATE accounts SET mobile = '081234567890' WHERE name = 'ani'").run();
    startServer(0);
    startServer(1);
    bot::SyncClient ani;
    bot::SyncClient budi;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", port(0)));
    ASSERT_TRUE(budi.connectTo("127.0.0.1", port(1)));
    EXPECT_EQ(ani.login("ani", "rahasia1").value_or(""), "i:2;0;50000;Halo");
    EXPECT_EQ(budi.login("budi", "rahasia1").value_or(""), "i:2;0;1000;Halo");

    // A transfer on one process, its "r" on the other.
    EXPECT_EQ(ani.ask("q:budi;5000;rahasia1;081234567890", "q").value_or("").substr(0, 4), "q:1;");
    const std::string r = budi.waitFor("r").value_or("");
    EXPECT_NE(r.find("Anda menerima transfer 5,000c dari ani;6000"), std::string::npos) << r;
    // A deposit by the operator through the first process's control socket.
    EXPECT_EQ(admin({"deposit", "budi", "1000"}), 0);
    EXPECT_NE(budi.waitFor("r").value_or("").find(";7000"), std::string::npos);
    // Bonus credit granted the same way: budi hears the new total.
    EXPECT_EQ(admin({"bonus", "budi", "300"}), 0);
    EXPECT_EQ(budi.waitFor("bnc").value_or(""), "bnc:300");

    // budi plays on process 2, then logs in again on process 1: the first connection is told
    // and closed, the round resumes on the second.
    ASSERT_EQ(budi.ask("b:481;budi", "b").value_or(""), "b:1");
    ASSERT_TRUE(budi.ask("v:", "h"));
    ASSERT_TRUE(budi.ask("n:1", "d"));
    bot::SyncClient again;
    ASSERT_TRUE(again.connectTo("127.0.0.1", port(0)));
    EXPECT_EQ(again.login("budi", "rahasia1").value_or("").substr(0, 2), "j:");
    EXPECT_EQ(budi.waitFor("u").value_or("").substr(0, 2), "u:");
    EXPECT_TRUE(budi.waitClosed());
    EXPECT_EQ(again.ask("e:2", "e").value_or("").substr(0, 2), "e:");

    // ani's process dies with ani seated; ani logs in on the other one and finds the table.
    ASSERT_EQ(ani.ask("b:482;ani", "b").value_or(""), "b:1");
    ASSERT_TRUE(ani.ask("v:", "h"));
    kill(0);
    EXPECT_TRUE(again.waitClosed());
    bot::SyncClient back;
    ASSERT_TRUE(back.connectTo("127.0.0.1", port(1)));
    EXPECT_EQ(back.login("ani", "rahasia1").value_or("").substr(0, 4), "i:4;");
    expectMoneyMatches();
}

TEST_F(Cluster, ASavedSettingReachesEveryProcessAndOneThatReconnects)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "1000"}), 0);
    ASSERT_EQ(admin({"user", "add", "budi", "rahasia1", "--balance", "1000"}), 0);
    startServer(0);
    startServer(1);
    // The command line tells the first process's socket nothing here: the database tells both.
    ASSERT_EQ(admin({"setting", "rtp_percent", "90"}), 0);
    ASSERT_EQ(admin({"setting", "deposit_bank", "BCA"}), 0);
    ASSERT_EQ(admin({"setting", "deposit_account", "1234567890"}), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(waitLog(i, "setting rtp_percent is now 90")) << "process " << i;
        EXPECT_TRUE(waitLog(i, "setting deposit_account is now 1234567890")) << "process " << i;
    }
    const char* names[] = {"ani", "budi"};
    for (int i = 0; i < 2; ++i) {
        bot::SyncClient player;
        ASSERT_TRUE(player.connectTo("127.0.0.1", port(i)));
        ASSERT_EQ(player.login(names[i], "rahasia1").value_or("").substr(0, 4), "i:2;");
        EXPECT_EQ(player.waitFor("rdp").value_or(""), "rdp:BCA;;1234567890") << "process " << i;
    }

    // A change saved while a process's listener is cut (no notice reaches it) is read when the
    // listener is back.
    ASSERT_EQ(
        execute(address_.toStdString(), "UPDATE console_settings SET value = '88' WHERE key = 'rtp_percent'"),
        "");
    ASSERT_EQ(execute(base_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                 name_ + "' AND query LIKE 'LISTEN%'"),
              "");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(waitLog(i, "setting rtp_percent is now 88 (was 90)")) << "process " << i;
}

TEST_F(Cluster, TheControlSocketPassesToAProcessThatOutlivesItsHolder)
{
    ASSERT_EQ(admin({"user", "add", "budi", "rahasia1", "--balance", "1000"}), 0);
    sharedControl_ = true;
    startServer(0);
    ASSERT_TRUE(waitLog(0, "control socket at "));
    startServer(1);
    // The second says plainly who serves the socket, and no "no control socket".
    EXPECT_TRUE(waitLog(1, QString("is served by the process with pid %1").arg(servers_[0]->pid())));
    EXPECT_FALSE(servers_[1]->log().contains("no control socket")) << servers_[1]->log().toStdString();
    bot::SyncClient budi;
    ASSERT_TRUE(budi.connectTo("127.0.0.1", port(1)));
    ASSERT_EQ(budi.login("budi", "rahasia1").value_or("").substr(0, 4), "i:2;");

    kill(0); // its socket file stays behind
    QElapsedTimer since;
    since.start();
    std::optional<std::string> m;
    while (!m && since.elapsed() < 10000) {
        EXPECT_EQ(admin({"message", "all", "Server", "dipindah"}), 0);
        m = budi.waitFor("m", 500);
    }
    ASSERT_TRUE(m) << "no process took the control socket over";
    EXPECT_NE(m->find("Server dipindah"), std::string::npos) << *m;
    EXPECT_LT(since.elapsed(), 5000);
    EXPECT_TRUE(waitLog(1, "this process took over the control socket"));
}

TEST_F(Cluster, PlayersBehindTheBalancerSurviveTheKillOfAProcess)
{
    std::vector<bot::PlayerConfig> players = servertest::botTeam(0, 120, 11);
    for (const bot::PlayerConfig& c : players)
        ASSERT_EQ(admin({"user", "add", QString::fromStdString(c.name), "rahasia1", "--balance", "1000000"}),
                  0);
    startServer(0);
    startServer(1);
    startBalancer();
    for (bot::PlayerConfig& c : players)
        c.port = front_;
    bot::LoadRun run(players);
    run.start();
    bool killed = false;
    const bot::LoadResult r = run.run(240000, [&](qint64) {
        int rounds = 0;
        for (const auto& p : run.players())
            rounds += p->stats().rounds;
        if (!killed && rounds > 300) {
            killed = true;
            kill(0); // not started again: its players carry on on the other process
        }
    });
    std::printf("%d rounds, %d gambles, %d reconnects, %d resumed rounds in %.1f s\n", r.rounds, r.gambles,
                r.reconnects, r.resumes, r.seconds);
    EXPECT_TRUE(killed);
    EXPECT_EQ(r.finished, 8);
    EXPECT_GE(r.reconnects, 1);
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    expectMoneyMatches(&run.players());
}

} // namespace
