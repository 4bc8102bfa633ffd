// kelvira-server and kelvira-bot as programs under hostile or broken conditions: secrets kept
// off command lines.
#include "ServerProcess.h"

#include <QProcessEnvironment>

namespace servertest {
namespace {

TEST_F(ServerProcess, TheBotTakesItsPasswordFromStdinOrTheEnvironmentNeverTheCommandLine)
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
                  QStringList{"--port", QString::number(port_), "--rounds", "1"} + c.arguments);
        ASSERT_TRUE(bot.waitForStarted());
        bot.write(c.input);
        bot.closeWriteChannel();
        ASSERT_TRUE(bot.waitForFinished(30000));
        EXPECT_EQ(bot.exitCode(), c.exitCode) << bot.readAll().toStdString();
    }
}

} // namespace
} // namespace servertest
