#pragma once
// kelvira-server run as a program on a fresh database (see TestDatabase.h) with fast password hashing:
// starting it, waiting until it listens, and running its administration commands.

#include "TestDatabase.h"
#include "bot/Player.h"
#include "bot/SyncClient.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

namespace servertest {

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Eight bot players bot1..bot8 (password rahasia1) spread over the rooms, gambling every other
// win; their accounts are the caller's to add, with a million coins each.
inline std::vector<bot::PlayerConfig> botTeam(quint16 port, int rounds, uint32_t firstSeed)
{
    const int tables[] = {1, 51, 101, 181, 351, 481, 2, 482};
    std::vector<bot::PlayerConfig> players;
    for (int i = 0; i < 8; ++i) {
        bot::PlayerConfig c;
        c.port = port;
        c.name = "bot" + std::to_string(i + 1);
        c.password = "rahasia1";
        c.table = tables[i];
        c.rounds = rounds;
        c.gambleChance = 0.5;
        c.seed = firstSeed + static_cast<uint32_t>(i);
        players.push_back(c);
    }
    return players;
}

class ServerProcess : public ::testing::Test
{
  protected:
    ServerProcess() : port_(freePort())
    {
        QFile config(dir_.filePath("server.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[General]\npwhash_ops=1\npwhash_mem_kib=8\nannouncement=Halo\n");
        // Beside where the file would be, as the server puts it for a file.
        if (database_.postgres())
            config.write("control_socket=" + dir_.filePath("kelvira.db.ctl").toUtf8() + "\n");
    }
    ~ServerProcess() override
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.kill();
            server_.waitForFinished();
        }
    }
    // Adds lines to the configuration file's [General] section.
    void configure(const QByteArray& lines)
    {
        QFile config(dir_.filePath("server.ini"));
        config.open(QIODevice::Append);
        config.write(lines);
    }
    QStringList common() const
    {
        return {"--db", QString::fromStdString(database_.address()), "--config", dir_.filePath("server.ini")};
    }
    // The server runs with at most this many open descriptors.
    void limitDescriptors(rlim_t count)
    {
        server_.setChildProcessModifier([count] {
            const rlimit limit{count, count};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    // Starts the server, with more words on its command line if given.
    void start(const QStringList& words = {})
    {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(KELVIRA_SERVER_BIN, common() << "--port" << QString::number(port_) << words);
        ASSERT_TRUE(server_.waitForStarted());
        // Listening once a connection is accepted.
        for (int i = 0; i < 100; ++i) {
            bot::SyncClient probe;
            if (probe.connectTo("127.0.0.1", port_, 200))
                return;
            QThread::msleep(50);
        }
        FAIL() << "the server does not listen";
    }
    // Runs an administration command; returns its exit code.
    int admin(const QStringList& words, QString* output = nullptr)
    {
        QProcess p;
        p.start(KELVIRA_SERVER_BIN, common() + words);
        p.waitForFinished(30000);
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir dir_;
    TestDatabase database_{dir_.filePath("kelvira.db").toStdString()};
    quint16 port_;
    QProcess server_;
};

} // namespace servertest
