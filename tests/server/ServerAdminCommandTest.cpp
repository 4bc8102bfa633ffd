// The administration commands on accounts, notices and settings, run against the program and
// the running server behind it.
#include "MoneyCheck.h"
#include "ServerProgram.h"

#include "bot/SyncClient.h"

#include "store/Accounts.h"
#include "store/Bank.h"
#include "store/Db.h"
#include "store/Profiles.h"

#include <QDate>

namespace servertest {
namespace {

// Each test runs admin commands and judges them by exit code, by printed text and by what the
// database holds, read through a separate store::Db on the same address. The newest audit row is
// read into an AuditLine and set against an expected one, while row counts show whether a command
// wrote anything. Confirmations, withdrawals and reset requests are put in through the store
// functions and committed first, since the commands then name them by number. One test adds socket
// clients to see what a running server pushes, and another feeds passwords over standard input.
struct AuditLine
{
    std::string op, action, target, detail;
    bool operator==(const AuditLine&) const = default;
};

// GoogleTest picks this up to print both rows when a comparison fails; without it a mismatch would
// show only raw bytes.
std::ostream& operator<<(std::ostream& os, const AuditLine& a)
{
    return os << a.op << " | " << a.action << " | " << a.target << " | " << a.detail;
}

// Newest means the highest id, so the read has to follow its command directly. An empty table
// gives four empty strings, which match no expected row.
AuditLine lastAudit(store::Db& db)
{
    store::Stmt s = db.query("SELECT operator, action, target, detail FROM audit ORDER BY id DESC LIMIT 1");
    return s.step() ? AuditLine{s.text(0), s.text(1), s.text(2), s.text(3)} : AuditLine{};
}

// -1 is a value no real count can take, so a query without a row is not mistaken for an empty
// table.
int64_t auditCount(store::Db& db)
{
    store::Stmt s = db.query("SELECT count(*) FROM audit");
    return s.step() ? s.integer(0) : -1;
}

// Dropping empty parts keeps the final newline from counting as a line, and makes no output a list
// of size 0.
QStringList lines(const QString& output)
{
    return output.split('\n', Qt::SkipEmptyParts);
}

// Every command that changes a player's money, account or chat writes the row the console's
// action writes, with "(command line)" as the operator; refusals write none; `audit` lists them.
TEST_F(ServerProgram, OperatorCommandsWriteTheConsolesAuditRows)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "100000"}), 0);
    {
        // On the fresh database these rows get the numbers used below: confirmations 1 (50000) and
        // 2 (60000), withdrawals 1 (3000) and 2 (2000), reset request 1.
        store::Db db(server_.databaseAddress());
        const int64_t ani = store::findAccount(db, "ani")->id;
        store::Transaction tx(db);
        store::recordDepositConfirmation(db, ani, 50000, 1);
        store::recordDepositConfirmation(db, ani, 60000, 2);
        store::requestWithdrawal(db, ani, 3000, 3);
        store::requestWithdrawal(db, ani, 2000, 4);
        store::recordResetRequest(db, "ANI", "1234567", ani, "127.0.0.1", 5);
        tx.commit();
    }
    // The rows run in this order on one database. The password change and the reset must stay
    // last, because the check with --limit 2 expects just those two.
    const struct
    {
        QStringList words;
        // op stays empty here and is filled in by the loop, as it is the same for each row.
        AuditLine row;
    } audited[] = {
        {{"confirmation", "approve", "1"}, {"", "deposit approve", "ani", "no 1, 50000"}},
        {{"confirmation", "reject", "2"}, {"", "deposit reject", "ani", "no 2, 60000"}},
        {{"withdrawal", "pay", "1"}, {"", "withdrawal pay", "ani", "no 1, 3000"}},
        {{"withdrawal", "reject", "2"}, {"", "withdrawal reject", "ani", "no 2, 2000"}},
        {{"deposit", "ANI", "500"}, {"", "deposit", "ani", "500"}},
        {{"bonus", "ani", "700"}, {"", "bonus grant", "ani", "700"}},
        {{"chat", "reply", "ani", "ada;", "silakan"}, {"", "chat reply", "ani", "ada, silakan"}},
        {{"chat", "lock", "ani"}, {"", "chat lock", "ani", ""}},
        {{"chat", "unlock", "ani"}, {"", "chat unlock", "ani", ""}},
        {{"message", "to", "ani", "Halo"}, {"", "message", "ani", "Halo"}},
        {{"message", "all", "Server", "dirawat"}, {"", "message", "semua", "Server dirawat"}},
        {{"user", "mobile", "ani", "081234567890"}, {"", "player mobile", "ani", "081234567890"}},
        {{"user", "lock", "ani"}, {"", "account lock", "ani", ""}},
        {{"user", "unlock", "ani"}, {"", "account unlock", "ani", ""}},
        {{"user", "password", "ani", "rahasia2"}, {"", "player password", "ani", ""}},
        {{"reset", "done", "1"}, {"", "reset done", "ani", "permintaan 1"}},
    };
    store::Db db(server_.databaseAddress());
    for (const auto& a : audited) {
        const std::string command = a.words.join(' ').toStdString();
        // Counting around each command catches one that writes two rows, which a look at the last
        // row alone would miss.
        const int64_t before = auditCount(db);
        QString output;
        ASSERT_EQ(admin(a.words, &output), 0) << command << ": " << output.toStdString();
        EXPECT_EQ(auditCount(db), before + 1) << command;
        AuditLine expected = a.row;
        expected.op = "(command line)";
        EXPECT_EQ(lastAudit(db), expected) << command;
    }

    // Confirmation 1, withdrawal 2 and reset 1 are refused because the loop above has settled them
    // already, so this list has to run after it.
    const QStringList refused[] = {
        {"confirmation", "approve", "1"}, {"withdrawal", "reject", "2"},
        {"bonus", "ani", "-5"},           {"deposit", "ani", "nol"},
        {"user", "mobile", "ani", "123"}, {"user", "password", "ani", "pendek"},
        {"reset", "done", "1"},           {"chat", "lock", "siapa"},
        {"message", "all", " "},
    };
    const int64_t all = auditCount(db);
    for (const QStringList& words : refused)
        EXPECT_NE(admin(words), 0) << words.join(' ').toStdString();
    EXPECT_EQ(auditCount(db), all) << "a refusal is not audited";
    // The pattern matches both the first password, rahasia1, and its replacement, rahasia2.
    store::Stmt secret = db.query("SELECT count(*) FROM audit WHERE detail LIKE '%rahasia%'");
    ASSERT_TRUE(secret.step());
    EXPECT_EQ(secret.integer(0), 0) << "no password in the audit";
    servertest::expectMoneyAddsUp(db);

    // The listing: the latest rows, oldest first, each with the time, operator, action, target and detail.
    QString output;
    ASSERT_EQ(admin({"audit"}, &output), 0) << output.toStdString();
    // Sixteen lines for sixteen table rows: the opening `user add` and the rows put in through the
    // store left no audit row.
    EXPECT_EQ(lines(output).size(), static_cast<qsizetype>(std::size(audited)));
    ASSERT_EQ(admin({"audit", "--limit", "2"}, &output), 0);
    const QStringList two = lines(output);
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two[0].contains("(command line)") && two[0].contains("player password"))
        << two[0].toStdString();
    EXPECT_TRUE(two[1].contains("reset done") && two[1].contains("permintaan 1")) << two[1].toStdString();
    // The listing has to show the local date. The same text then goes to --since, which must
    // include the day it names.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_TRUE(two[1].startsWith(today)) << two[1].toStdString();
    ASSERT_EQ(admin({"audit", "--since", today, "--limit", "100"}, &output), 0);
    EXPECT_EQ(lines(output).size(), static_cast<qsizetype>(std::size(audited)));
    // Finding nothing is a success: exit code 0 and no output.
    ASSERT_EQ(admin({"audit", "--since", QDate::currentDate().addDays(1).toString("yyyy-MM-dd")}, &output),
              0);
    EXPECT_TRUE(lines(output).isEmpty()) << output.toStdString();
    // 2024-13-01 has the right shape but no such month, so a check of the pattern alone would let
    // it through.
    const QStringList bad[] = {
        {"audit", "--since", "kemarin"},
        {"audit", "--since", "2024-13-01"},
        {"audit", "--limit", "0"},
        {"audit", "--limit", "x"},
        {"audit", "semua"},
    };
    for (const QStringList& words : bad)
        EXPECT_NE(admin(words, &output), 0) << words.join(' ').toStdString();
}

// A money command the balance limit does not allow is refused with its reason, before anything
// is written.
TEST_F(ServerProgram, MoneyCommandsPastTheBalanceLimitAreRefusedWithTheReason)
{
    ASSERT_EQ(admin({"user", "add", "kaya", "rahasia1", "--balance", "2147000000"}), 0);
    {
        store::Db db(server_.databaseAddress());
        const int64_t kaya = store::findAccount(db, "kaya")->id;
        store::Transaction tx(db);
        // The request takes its amount from the balance at once: 2147000000 - 1000000 =
        // 2146000000. The deposit of 1400000 below makes that 2147400000, leaving room for 83647,
        // less than the 100000 of the confirmation or the 1000000 a rejected withdrawal gives
        // back.
        store::requestWithdrawal(db, kaya, 1000000, 1);
        store::recordDepositConfirmation(db, kaya, 100000, 2);
        // Bonus credit has a limit of its own. This leaves room for exactly 10, so 11 is refused
        // and 10 goes through at the end.
        store::grantBonus(db, kaya, store::MaxBalance - 10, 3);
        tx.commit();
    }
    // Fills the balance so that neither the confirmation nor the withdrawal fits back.
    ASSERT_EQ(admin({"deposit", "kaya", "1400000"}), 0);
    const std::string balanceFull = "the balance of kaya would pass 2147483647";
    const struct
    {
        QStringList words;
        std::string reason;
    } refused[] = {
        {{"confirmation", "approve", "1"}, balanceFull},
        {{"withdrawal", "reject", "1"}, balanceFull},
        {{"deposit", "kaya", "100000"}, balanceFull},
        {{"bonus", "kaya", "11"}, "the bonus credit of kaya would pass 2147483647"},
    };
    store::Db db(server_.databaseAddress());
    const int64_t audited = auditCount(db);
    for (const auto& r : refused) {
        QString output;
        EXPECT_EQ(admin(r.words, &output), 1) << r.words.join(' ').toStdString();
        // The whole output is compared, so anything printed beside the reason fails the test.
        EXPECT_EQ(output.trimmed().toStdString(), "kelvira-server: " + r.reason);
    }
    EXPECT_EQ(auditCount(db), audited);
    // A refused approval or rejection must leave its request pending, so that it can still be
    // settled later.
    EXPECT_EQ(store::pendingConfirmationList(db).size(), 1u);
    EXPECT_EQ(store::pendingWithdrawals(db).size(), 1u);
    servertest::expectMoneyAddsUp(db);
    // What still fits goes through.
    EXPECT_EQ(admin({"bonus", "kaya", "10"}), 0);
    // Paying needs no room in the balance, as the money left it at the request; only a rejection
    // puts it back.
    EXPECT_EQ(admin({"withdrawal", "pay", "1"}), 0);
}

TEST_F(ServerProgram, LockNoticeAndSettingCommandsReachTheRunningServer)
{
    start();
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1"}), 0);
    bot::SyncClient ani;
    ASSERT_TRUE(ani.connectTo("127.0.0.1", server_.port()));
    // Only the start of the answer matters here. A login without an answer becomes an empty string
    // and fails the comparison.
    ASSERT_EQ(ani.login("ani", "rahasia1").value_or("").substr(0, 4), "i:2;");

    QString output;
    EXPECT_EQ(admin({"message", "all", "Server", "dirawat"}, &output), 0);
    EXPECT_EQ(ani.waitFor("m").value_or(""), "m:0;Server dirawat");
    // The last login below must be given this number, with no restart in between.
    EXPECT_EQ(admin({"setting", "deposit_account", "1234567"}, &output), 0);
    EXPECT_TRUE(output.contains("uses it now")) << output.toStdString();
    EXPECT_EQ(admin({"user", "lock", "ani"}, &output), 0);
    EXPECT_TRUE(output.contains("told")) << output.toStdString();
    EXPECT_EQ(ani.waitFor("u").value_or(""), "u:Akun Anda dikunci oleh operator;2");

    // The password is right, so the refusal can only come from the lock, and its text has to say
    // so.
    bot::SyncClient refused;
    ASSERT_TRUE(refused.connectTo("127.0.0.1", server_.port()));
    EXPECT_EQ(refused.login("ani", "rahasia1").value_or(""),
              "i:0;0;0;Akun Anda dikunci oleh operator. Silakan hubungi operator");
    EXPECT_EQ(admin({"user", "unlock", "ani"}), 0);
    bot::SyncClient back;
    ASSERT_TRUE(back.connectTo("127.0.0.1", server_.port()));
    EXPECT_EQ(back.login("ani", "rahasia1").value_or("").substr(0, 4), "i:2;");
    EXPECT_EQ(back.waitFor("rdp").value_or(""), "rdp:;;1234567") << "the setting the server took";

    const QStringList bad[] = {
        {"setting", "rtp_percent", "99"},   {"setting", "no_such_key", "1"},
        {"message", "to", "siapa", "halo"}, {"message", "all"},
        {"user", "lock", "siapa"},
    };
    for (const QStringList& words : bad)
        EXPECT_NE(admin(words), 0) << words.join(' ').toStdString();
    // 95 shows that the refused 99 changed nothing, while the accepted deposit account is still in
    // place.
    EXPECT_EQ(admin({"settings"}, &output), 0);
    EXPECT_TRUE(output.contains("rtp_percent = 95") && output.contains("deposit_account = 1234567"))
        << output.toStdString();
}

TEST_F(ServerProgram, OperatorAccountCommandsNeverLeaveNoAdmin)
{
    // Closing the write channel ends the input, so a program that reads past the password does not
    // wait for more. A crash gives -1, which cannot pass for success.
    const auto withInput = [this](const QStringList& words, const QByteArray& input) {
        QProcess p;
        p.start(server_.program(), server_.arguments() + words);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    ASSERT_EQ(withInput({"operator", "add", "boss", "--role", "admin"}, "kunci-rahasia-1\n"), 0);
    // boss is the only admin so far, so losing either the role or the account would leave none.
    // The same removal succeeds once dewi is an admin.
    EXPECT_NE(admin({"operator", "role", "boss", "operator"}), 0);
    EXPECT_NE(admin({"operator", "remove", "boss"}), 0);
    ASSERT_EQ(withInput({"operator", "add", "dewi"}, "kunci-rahasia-2\n"), 0);
    EXPECT_NE(admin({"operator", "role", "dewi", "root"}), 0);
    EXPECT_EQ(admin({"operator", "role", "dewi", "admin"}), 0);
    EXPECT_NE(withInput({"operator", "password", "dewi"}, "pendek\n"), 0);
    EXPECT_EQ(withInput({"operator", "password", "dewi"}, "kunci-baru-12345\n"), 0);
    EXPECT_EQ(admin({"operator", "remove", "boss"}), 0);

    store::Db db(server_.databaseAddress());
    store::Stmt s = db.query("SELECT name || ' ' || role FROM operators");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), "dewi admin");
    EXPECT_FALSE(s.step());
    // The table holds a hash, so the new password is verified against it, not compared as text. A
    // missing row gives an empty string.
    EXPECT_TRUE(store::verifyPassword(
        [&] {
            store::Stmt h = db.query("SELECT pass_hash FROM operators WHERE name = 'dewi'");
            return h.step() ? h.text(0) : std::string();
        }(),
        "kunci-baru-12345"));
    // Nine commands ran and four were refused, which leaves five rows.
    store::Stmt a = db.query("SELECT count(*) FROM audit WHERE operator = '(command line)'");
    ASSERT_TRUE(a.step());
    EXPECT_EQ(a.integer(0), 5) << "two added, a role, a password, a removal";
}

} // namespace
} // namespace servertest
