// kelvira-server and kelvira-bot as programs under hostile or broken conditions: running out
// of descriptors, a database it cannot write, and secrets kept off command lines.
#include "ServerProgram.h"
#include "bot/ProcessTime.h"
#include "bot/SyncClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTcpSocket>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace servertest {
namespace {

void runEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(ServerProgram, OutOfDescriptorsItWaitsInsteadOfSpinningAndAcceptsAgainWhenOneFrees)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "1000"}), 0);
    // Caps above what the descriptors allow: accepting itself fails. The limit leaves the
    // server's own descriptors (database, listeners, control socket and its lock) room beside
    // the reserve, whatever a test runner hands down open.
    configure("max_connections=1000\nmax_connections_per_address=1000\n");
    server_.limitDescriptors(64);
    start();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 80; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost("127.0.0.1", server_.port());
    }
    runEvents(500);
    const double before = bot::cpuSeconds(server_.pid());
    runEvents(1000);
    // A loop that retries the failing accept burns the whole second.
    EXPECT_LT(bot::cpuSeconds(server_.pid()) - before, 0.5);
    // The connections stopped short of the descriptors kept for the rest of the server: its
    // control socket still takes a command.
    QString said;
    EXPECT_EQ(admin({"chat", "reply", "ani", "halo"}, &said), 0);
    EXPECT_TRUE(said.contains("not online")) << said.toStdString();
    idle.clear();
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    EXPECT_EQ(ani.login("ani", "rahasia1", "36").value_or("").substr(0, 4), "i:2;");
}

TEST_F(ServerProgram, ADatabaseItCannotWriteStopsItAtStartWithAClearMessage)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "1000"}), 0);
    QProcess server;
    QStringList arguments = server_.arguments() << "--port" << QString::number(server_.port());
    if (server_.postgres()) {
        // A database that takes no writes, as a standby or a read-only setting gives.
        arguments[1] = QString::fromStdString(server_.databaseAddress("default_transaction_read_only=on"));
    } else {
        // The file is read-only; the folder takes the journal. Root writes anything: the server
        // runs as nobody then.
        ::chmod(server_.folder().toLocal8Bit().constData(), 0777);
        ::chmod(server_.configFile().toLocal8Bit().constData(), 0644);
        ::chmod(server_.filePath("kelvira.db").toLocal8Bit().constData(), 0444);
        QFile::remove(server_.filePath("kelvira.db-wal"));
        QFile::remove(server_.filePath("kelvira.db-shm"));
        if (::getuid() == 0)
            server.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
    }
    server.start(server_.program(), arguments);
    ASSERT_TRUE(server.waitForFinished(10000)) << "it serves from a database it cannot write";
    EXPECT_EQ(server.exitCode(), 1);
    const QString output = QString::fromUtf8(server.readAllStandardError());
    EXPECT_TRUE(output.contains("read-only")) << output.toStdString();
}

TEST_F(ServerProgram, TheBotTakesItsPasswordFromStdinOrTheEnvironmentNeverTheCommandLine)
{
    ASSERT_EQ(admin({"user", "add", "bot1", "rahasia1", "--balance", "10000"}), 0);
    start();
    const struct
    {
        const char* how;
        QStringList arguments;
        QByteArray input;
        QString environment; // KELVIRA_BOT_PASSWORD, when not empty
        int exitCode;
    } cases[] = {
        {"on the command line", {"--password", "rahasia1"}, {}, {}, 2},
        {"from standard input", {"--password", "-"}, "rahasia1\n", {}, 0},
        {"from the environment", {}, {}, "rahasia1", 0},
        {"a wrong one from standard input", {"--password", "-"}, "salah123\n", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QProcess bot;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("KELVIRA_BOT_PASSWORD");
        if (!c.environment.isEmpty())
            env.insert("KELVIRA_BOT_PASSWORD", c.environment);
        bot.setProcessEnvironment(env);
        bot.start(KELVIRA_BOT_BIN,
                  QStringList{"--port", QString::number(server_.port()), "--rounds", "1"} + c.arguments);
        ASSERT_TRUE(bot.waitForStarted());
        bot.write(c.input);
        bot.closeWriteChannel();
        ASSERT_TRUE(bot.waitForFinished(30000));
        EXPECT_EQ(bot.exitCode(), c.exitCode) << bot.readAll().toStdString();
    }
}

} // namespace
} // namespace servertest
