/*
 * Runs one administration command by offering it to a chain of handlers, each of which returns an
 * exit code if the command was its own and nothing otherwise. The backup commands come first,
 * before the database is opened and migrated; the others share that one connection and one time
 * stamp. Account and database errors thrown along the way become a message and exit code 1.
 */
#include "app/Admin.h"
#include "app/SecretInput.h"

#include "app/AuditAdmin.h"
#include "app/BackupAdmin.h"

#include "app/OperatorAdmin.h"
#include "app/ReportAdmin.h"
#include "app/ServiceAdmin.h"
#include "app/SettingsAdmin.h"
#include "console/ServiceTexts.h"

#include "store/Accounts.h"
#include "store/Db.h"
#include "store/Schema.h"

#include <QTextStream>

#include <ctime>
#include <string>

namespace app {

namespace {

int fail(const QString& text)
{
    QTextStream(stderr) << "kelvira-server: " << text << "\n";
    return 1;
}

} // namespace

int runAdmin(const Options& o)
{
    const QStringList& c = o.command;
    try {
        if (const std::optional<int> code = runBackupAdmin(o))
            return *code;
        // The schema is brought up to date before any handler below reads or writes.
        store::Db db(o.db.toStdString());
        store::migrate(db);
        const int64_t now = std::time(nullptr);
        // Only a copy is changed, so the handlers given o still see the options as they were
        // passed in.
        Options withSaved = o; // the chat operator's name the console set, for chat replies
        console::applySavedServiceTexts(db, withSaved.settings);
        if (const std::optional<int> code = runServiceAdmin(withSaved, db, now))
            return *code;
        if (const std::optional<int> code = runAuditAdmin(o, db))
            return *code;
        if (const std::optional<int> code = runOperatorAdmin(o, db, now))
            return *code;
        if (const std::optional<int> code = runSettingsAdmin(o, db, now))
            return *code;
        if (const std::optional<int> code = runReportAdmin(withSaved, db, now))
            return *code;
        // The exact word count matters: a missing or extra argument falls through to the usage
        // text. Without a balance option the player starts with 0.
        if (c.size() == 4 && c[0] == "user" && c[1] == "add") {
            const store::Account a = store::addUser(db, c[2].toStdString(), passwordArgument(c[3]),
                                                    o.balance.value_or(0), o.settings.pwhash, now);
            QTextStream(stdout) << "player " << QString::fromStdString(a.name) << " added with balance "
                                << a.balance << "\n";
            return 0;
        }
        return fail("unknown command\n" + usage());
    } catch (const store::AccountError& e) {
        return fail(e.what());
    } catch (const store::DbError& e) {
        return fail(QString("database: ") + e.what());
    }
}

} // namespace app
