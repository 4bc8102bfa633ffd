// The operator's backup, restore and money check, run as the program: a backup taken while
// bots play restores into a database whose money adds up, and the check names the account a
// hand-made fault touched.
#include "MoneyCheck.h"
#include "ServerProgram.h"

#include "bot/LoadRun.h"
#include "bot/SyncClient.h"
#include "store/Db.h"

#include <QFile>

namespace servertest {
namespace {

// Gives the first column of the first row, or -1 when the query yields no row. It also serves for
// single values: a balance of -1 below would mean that the account was not found.
int64_t count(store::Db& db, const char* sql)
{
    store::Stmt s = db.query(sql);
    return s.step() ? s.integer(0) : -1;
}

TEST_F(ServerProgram, BackupTakenWhilePlayersPlayRestoresWithTheMoneyAddingUp)
{
    if (server_.postgres())
        GTEST_SKIP() << "backup and restore are for a SQLite database";
    // Enough rounds that play outlasts a few of the run's 100 ms looks at it: the backup is taken
    // at the first look past 150 rounds.
    const std::vector<bot::PlayerConfig> players = botTeam(server_.port(), 200, 7);
    // Accounts go in before the server starts, and these are the only ones: the check during play
    // expects exactly 8 accounts.
    for (const bot::PlayerConfig& c : players)
        ASSERT_EQ(admin({"user", "add", QString::fromStdString(c.name), "rahasia1", "--balance", "1000000"}),
                  0);
    start();
    const QString backup = server_.filePath("backup.db");
    bot::LoadRun run(players);
    run.start();
    QString backupOutput, checkOutput, refusedOutput;
    // -1 means not run yet. For backedUp it is also the latch that lets the commands run at a
    // single look; if play never passed 150 rounds, the assertion after the run fails on it.
    int backedUp = -1, checked = -1, refused = -1;
    const bot::LoadResult r = run.run(120000, [&](qint64) {
        // Rounds are summed over the whole team, so 150 is reached together, not by one player.
        int rounds = 0;
        for (const auto& p : run.players())
            rounds += p->stats().rounds;
        if (backedUp == -1 && rounds > 150) {
            backedUp = admin({"backup", backup}, &backupOutput);
            checked = admin({"check"}, &checkOutput);
            refused = admin({"restore", backup}, &refusedOutput);
        }
    });
    EXPECT_EQ(r.finished, 8);
    for (const std::string& p : r.problems)
        ADD_FAILURE() << p;
    // An assertion, since everything further down reads the backup file.
    ASSERT_EQ(backedUp, 0) << backupOutput.toStdString();
    EXPECT_EQ(checked, 0) << "the check on the database in use: " << checkOutput.toStdString();
    EXPECT_TRUE(checkOutput.startsWith("money adds up: 8 accounts")) << checkOutput.toStdString();
    EXPECT_EQ(refused, 1) << "a restore under a running server";
    EXPECT_TRUE(refusedOutput.contains("stop it")) << refusedOutput.toStdString();

    // The backup is one moment in the middle of play, whole on its own.
    EXPECT_FALSE(QFile::exists(backup + "-wal"));
    // Kept outside the block because the live database and both restored ones are measured against
    // it.
    int64_t roundsThen = 0;
    {
        store::Db copy(backup.toStdString());
        roundsThen = count(copy, "SELECT COUNT(*) FROM rounds");
        expectMoneyAddsUp(copy);
    }
    EXPECT_GT(roundsThen, 0);
    {
        store::Db live(server_.databaseAddress());
        // Strictly fewer, as play went on after the backup was taken. The block also closes this
        // connection before the same database is restored over.
        EXPECT_LT(roundsThen, count(live, "SELECT COUNT(*) FROM rounds"));
    }

    // Never over an existing file.
    const QByteArray before = [&] {
        // The bytes are compared as well as the exit code, so a refused backup that had still
        // truncated or rewritten the file would show.
        QFile f(backup);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QString output;
    EXPECT_EQ(admin({"backup", backup}, &output), 1);
    EXPECT_TRUE(output.contains("exists already")) << output.toStdString();
    QFile again(backup);
    again.open(QIODevice::ReadOnly);
    EXPECT_EQ(again.readAll(), before);

    // Restored into a new file, and over the stopped server's own database.
    const QStringList restored[] = {
        {"--db", server_.filePath("restored.db"), "--config", server_.configFile()},
        server_.arguments(),
    };
    // The second target is the server's own database, and a restore under a running server is
    // refused, as seen above.
    ASSERT_TRUE(server_.stop());
    for (const QStringList& target : restored) {
        QProcess restore;
        restore.start(server_.program(), target + QStringList{"restore", backup});
        ASSERT_TRUE(restore.waitForFinished(30000));
        EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
        QProcess check;
        check.start(server_.program(), target + QStringList{"check"});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        store::Db db(target[1].toStdString());
        // The server's own database held more rounds than the backup, so an equal count there
        // shows that its contents were replaced, not merged.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM rounds"), roundsThen);
    }
    // The server serves the restored database.
    start();
    bot::SyncClient bot1;
    ASSERT_TRUE(bot1.connectTo("127.0.0.1", server_.port()));
    EXPECT_TRUE(bot1.login("bot1", "rahasia1").has_value());
}

TEST_F(ServerProgram, RestoreRefusesAFileThatIsNoKelviraDatabaseAndADatabaseInUse)
{
    if (server_.postgres())
        GTEST_SKIP() << "backup and restore are for a SQLite database";
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "500"}), 0);
    // Four ways to be unusable: bytes that are no SQLite file, a real database with only a
    // lookalike accounts table, a zero-length file, which SQLite would open as an empty database,
    // and a path never created. The last two would be easy to take for a valid, empty source.
    QFile junk(server_.filePath("junk.db"));
    junk.open(QIODevice::WriteOnly);
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    {
        store::Db other(server_.filePath("other.db").toStdString());
        other.exec("CREATE TABLE accounts(id INTEGER PRIMARY KEY, balance INTEGER)");
    }
    QFile empty(server_.filePath("empty.db"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    for (const char* file : {"junk.db", "other.db", "empty.db", "missing.db"}) {
        QString output;
        EXPECT_EQ(admin({"restore", server_.filePath(file)}, &output), 1) << file;
        EXPECT_TRUE(output.contains(file)) << output.toStdString();
    }
    // A server found by the database's lock, not by a control socket the restore would look at.
    ASSERT_EQ(admin({"backup", server_.filePath("good.db")}), 0);
    // The deposit comes after the backup, so the two differ: 500 in the backup, 600 in the live
    // database. Reading 600 at the end shows that the refused restore changed nothing.
    ASSERT_EQ(admin({"deposit", "ani", "100"}), 0);
    start();
    QString output;
    EXPECT_EQ(
        admin({"restore", server_.filePath("good.db"), "--control-socket", server_.filePath("none.ctl")},
              &output),
        1);
    EXPECT_TRUE(output.contains("in use")) << output.toStdString();
    store::Db db(server_.databaseAddress());
    EXPECT_EQ(count(db, "SELECT balance FROM accounts WHERE name = 'ani'"), 600);
}

TEST_F(ServerProgram, MoneyCheckNamesTheAccountAHandMadeFaultTouched)
{
    ASSERT_EQ(admin({"user", "add", "ani", "rahasia1", "--balance", "500"}), 0);
    ASSERT_EQ(admin({"user", "add", "budi", "rahasia1", "--balance", "900"}), 0);
    ASSERT_EQ(admin({"bonus", "budi", "40"}), 0);
    ASSERT_EQ(admin({"deposit", "ani", "60"}), 0);
    QString output;
    // Balances are 500 + 900 + 60 = 1460; the bonus of 40 is counted apart from them. The four
    // ledger rows are the two opening balances, the bonus and the deposit.
    EXPECT_EQ(admin({"check"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.startsWith("money adds up: 2 accounts, 4 ledger rows; balances 1460"))
        << output.toStdString();

    // Each mend must exactly undo its make, because all faults run in turn on one database and the
    // expected figures start from budi's balance of 900 and bonus of 40.
    struct Fault
    {
        const char* name;
        const char* make;
        const char* mend;
        const char* shown; // in the line naming budi
    };
    // The first two faults move the account away from its ledger: 900 + 7 = 907 and 40 - 3 = 37.
    // The third moves the ledger instead, 900 + 2 = 902, while the balance stays 900. It relies on
    // budi having a single DEP row, the opening balance.
    const Fault faults[] = {
        {"balance", "UPDATE accounts SET balance = balance + 7 WHERE name = 'budi'",
         "UPDATE accounts SET balance = balance - 7 WHERE name = 'budi'",
         "budi: balance 907, its ledger rows 900"},
        {"bonus credit", "UPDATE accounts SET bonus = bonus - 3 WHERE name = 'budi'",
         "UPDATE accounts SET bonus = bonus + 3 WHERE name = 'budi'",
         "budi: bonus credit 37, its ledger rows 40"},
        {"ledger row",
         "UPDATE ledger SET d_balance = d_balance + 2 WHERE kind = 'DEP' AND account_id = "
         "(SELECT id FROM accounts WHERE name = 'budi')",
         "UPDATE ledger SET d_balance = d_balance - 2 WHERE kind = 'DEP' AND account_id = "
         "(SELECT id FROM accounts WHERE name = 'budi')",
         "budi: balance 900, its ledger rows 902"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        store::Db db(server_.databaseAddress());
        db.exec(f.make);
        EXPECT_EQ(admin({"check"}, &output), 1);
        // The line break after budi is part of the match: it pins budi as the last name in the
        // list.
        EXPECT_TRUE(output.startsWith("money does not add up; accounts differing from their ledger: budi\n"))
            << output.toStdString();
        EXPECT_TRUE(output.contains(f.shown)) << output.toStdString();
        // Searches the whole output, so any new wording of the report that contains these three
        // letters would fail here too.
        EXPECT_FALSE(output.contains("ani")) << output.toStdString();
        db.exec(f.mend);
        // A clean result after the mend ties the failure to the fault alone and gives the next one
        // a sound start.
        EXPECT_EQ(admin({"check"}, &output), 0) << output.toStdString();
    }
    // The other two tests skip PostgreSQL, so its refusal of both commands, with a pointer to
    // pg_dump, is tested here.
    if (server_.postgres()) {
        for (const char* command : {"backup", "restore"}) {
            EXPECT_EQ(admin({command, server_.filePath("copy.db")}, &output), 1);
            EXPECT_TRUE(output.contains("pg_dump")) << output.toStdString();
        }
    }
}

} // namespace
} // namespace servertest
