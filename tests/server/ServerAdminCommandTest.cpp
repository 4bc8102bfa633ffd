// The administration commands on accounts, notices and settings, run against the program and
// the running server behind it.
#include "ServerProcess.h"

#include "store/Accounts.h"
#include "store/Db.h"

namespace servertest {
namespace {

TEST_F(ServerProcess, LockNoticeAndSettingCommandsReachTheRunningServer)
{
    start();
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1"}), 0);
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", port_));
    ASSERT_EQ(ani.login("ani", "rahasia1").value_or("").substr(0, 4), "i:2;");

    QString output;
    EXPECT_EQ(admin({"message", "all", "Server", "dirawat"}, &output), 0);
    EXPECT_EQ(ani.waitFor("m").value_or(""), "m:0;Server dirawat");
    EXPECT_EQ(admin({"setting", "deposit_account", "1234567"}, &output), 0);
    EXPECT_TRUE(output.contains("uses it now")) << output.toStdString();
    EXPECT_EQ(admin({"user", "lock", "ani"}, &output), 0);
    EXPECT_TRUE(output.contains("told")) << output.toStdString();
    EXPECT_EQ(ani.waitFor("u").value_or(""), "u:Akun Anda dikunci oleh operator;2");

    bot::SyncClient refused;
    ASSERT_TRUE(refused.connectTo("127.0.0.1", port_));
    EXPECT_EQ(refused.login("ani", "rahasia1").value_or(""),
              "i:0;0;0;Akun Anda dikunci oleh operator. Silakan hubungi operator");
    EXPECT_EQ(admin({"user", "unlock", "ani"}), 0);
    bot::SyncClient back;
    ASSERT_TRUE(back.connectTo("127.0.0.1", port_));
    EXPECT_EQ(back.login("ani", "rahasia1").value_or("").substr(0, 4), "i:2;");
    EXPECT_EQ(back.waitFor("rdp").value_or(""), "rdp:;;1234567") << "the setting the server took";

    const QStringList bad[] = {
        {"setting", "rtp_percent", "99"},   {"setting", "no_such_key", "1"},
        {"message", "to", "siapa", "halo"}, {"message", "all"},
        {"user", "lock", "siapa"},
    };
    for (const QStringList& words : bad)
        EXPECT_NE(admin(words), 0) << words.join(' ').toStdString();
    EXPECT_EQ(admin({"settings"}, &output), 0);
    EXPECT_TRUE(output.contains("rtp_percent = 95") && output.contains("deposit_account = 1234567"))
        << output.toStdString();
}

TEST_F(ServerProcess, OperatorAccountCommandsNeverLeaveNoAdmin)
{
    const auto withInput = [this](const QStringList& words, const QByteArray& input) {
        QProcess p;
        p.start(KELVIRA_SERVER_BIN, common() + words);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    ASSERT_EQ(withInput({"operator", "add", "boss", "--role", "admin"}, "kunci-rahasia-1\n"), 0);
    EXPECT_NE(admin({"operator", "role", "boss", "operator"}), 0);
    EXPECT_NE(admin({"operator", "remove", "boss"}), 0);
    ASSERT_EQ(withInput({"operator", "add", "dewi"}, "kunci-rahasia-2\n"), 0);
    EXPECT_NE(admin({"operator", "role", "dewi", "root"}), 0);
    EXPECT_EQ(admin({"operator", "role", "dewi", "admin"}), 0);
    EXPECT_NE(withInput({"operator", "password", "dewi"}, "pendek\n"), 0);
    EXPECT_EQ(withInput({"operator", "password", "dewi"}, "kunci-baru-12345\n"), 0);
    EXPECT_EQ(admin({"operator", "remove", "boss"}), 0);

    store::Db db(database_.address());
    store::Stmt s = db.query("SELECT name || ' ' || role FROM operators");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), "dewi admin");
    EXPECT_FALSE(s.step());
    EXPECT_TRUE(store::verifyPassword(
        [&] {
            store::Stmt h = db.query("SELECT pass_hash FROM operators WHERE name = 'dewi'");
            return h.step() ? h.text(0) : std::string();
        }(),
        "kunci-baru-12345"));
    store::Stmt a = db.query("SELECT count(*) FROM audit WHERE operator = '(command line)'");
    ASSERT_TRUE(a.step());
    EXPECT_EQ(a.integer(0), 5) << "two added, a role, a password, a removal";
}

} // namespace
} // namespace servertest
