/*
 * Carries out the backup, restore and money check commands and returns nothing for others. Backup
 * and restore work on SQLite files only and turn down a PostgreSQL address, while the check runs
 * on either engine. Restore first probes the control socket and refuses while a server answers
 * there.
 */
#include "app/BackupAdmin.h"

#include "app/Control.h"
#include "store/Backup.h"
#include "store/Db.h"
#include "store/MoneyCheck.h"
#include "store/PgText.h"
#include "store/Schema.h"

#include <QLocalSocket>
#include <QTextStream>

namespace app {

namespace {

// A server serving the database answers on its control socket (it takes the socket at start
// and leaves a live one alone).
bool serverRuns(const QString& controlSocket)
{
    QLocalSocket probe;
    probe.connectToServer(controlSocket);
    return probe.waitForConnected(1000);
}

int check(const Options& o)
{
    store::Db db(o.db.toStdString());
    store::migrate(db);
    // One moment of the database, also while players play.
    db.exec(db.dialect() == store::Dialect::Sqlite ? "BEGIN"
                                                   : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    // The reads up to COMMIT see one state, so a bet booked meanwhile cannot show up in a balance
    // but not in its ledger. With SQLite's plain BEGIN that state is fixed at the first read.
    const store::MoneyReport report = store::checkMoney(db);
    db.exec("COMMIT");
    if (report.clean()) {
        QTextStream(stdout) << "money adds up: " << QString::fromStdString(report.summary()) << "\n";
        return 0;
    }
    QTextStream out(stdout);
    out << "money does not add up";
    for (size_t i = 0; i < report.accountsDiffering.size(); ++i)
        out << (i == 0 ? "; accounts differing from their ledger: " : ", ")
            << QString::fromStdString(report.accountsDiffering[i]);
    out << "\n";
    for (const std::string& problem : report.problems)
        out << "  " << QString::fromStdString(problem) << "\n";
    // The exit code reports the mismatch to a calling script too.
    return 1;
}

} // namespace

std::optional<int> runBackupAdmin(const Options& o)
{
    const QStringList& c = o.command;
    // Stands before the PostgreSQL refusal because it works on both engines. Its database errors
    // are not caught here but go on to runAdmin.
    if (c.size() == 1 && c[0] == "check")
        return check(o);
    // "backup" without a file name is also left to the other handlers.
    if (c.size() != 2 || (c[0] != "backup" && c[0] != "restore"))
        return std::nullopt;
    QTextStream err(stderr);
    if (store::pg::isAddress(o.db.toStdString())) {
        err << "kelvira-server: " << c[0]
            << " is for a SQLite database; save a PostgreSQL database with pg_dump and load it with "
               "pg_restore (see the README)\n";
        return 1;
    }
    const std::string file = c[1].toStdString();
    try {
        if (c[0] == "backup") {
            store::backupDatabase(o.db.toStdString(), file);
            QTextStream(stdout) << "backup of " << o.db << " written to " << c[1] << "\n";
            return 0;
        }
        // Backup needs no such test, as it copies a running database. The options must lead to the
        // same control path as the server's, or the probe asks at the wrong place.
        if (serverRuns(controlPath(o))) {
            err << "kelvira-server: a server runs on " << o.db << " (its control socket " << controlPath(o)
                << " answers); stop it before restoring\n";
            return 1;
        }
        store::restoreDatabase(file, o.db.toStdString());
        QTextStream(stdout) << o.db << " restored from " << c[1] << "\n";
        return 0;
    } catch (const store::DbError& e) {
        err << "kelvira-server: " << c[0] << ": " << e.what() << "\n";
        return 1;
    }
}

QString backupUsage()
{
    return "  kelvira-server [--db FILE] backup BACKUP    a copy of the running database into the new file "
           "BACKUP\n"
           "  kelvira-server [--db FILE] restore BACKUP   the database replaced by BACKUP (server stopped)\n"
           "  kelvira-server [--db FILE|postgresql://...] check   the money check: every account against its "
           "ledger\n";
}

} // namespace app
