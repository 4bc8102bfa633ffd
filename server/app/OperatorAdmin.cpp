#include "app/OperatorAdmin.h"

#include "app/SecretInput.h"
#include "console/OperatorActions.h"
#include "store/Db.h"
#include "store/Operators.h"

#include <QTextStream>

#include <string>

namespace app {

using store::addOperator;
using store::Operator;
using store::removeOperator;
using store::setOperatorPassword;
using store::setOperatorRole;

namespace {

constexpr const char* By = console::CommandLine;

// Runs one change in its own transaction; says done on success.
template <typename Fn> int change(store::Db& db, const QString& done, Fn fn)
{
    store::Transaction tx(db);
    fn();
    tx.commit();
    QTextStream(stdout) << done << "\n";
    return 0;
}

} // namespace

std::optional<int> runOperatorAdmin(const Options& o, store::Db& db, int64_t now)
{
    const QStringList& c = o.command;
    if (c.value(0) != "operator")
        return std::nullopt;
    const QString verb = c.value(1);
    const bool known = (c.size() == 3 && (verb == "add" || verb == "password" || verb == "remove")) ||
                       (c.size() == 4 && verb == "role");
    if (!known) {
        QTextStream(stderr) << "kelvira-server: usage:\n" << operatorUsage();
        return 1;
    }
    const std::string name = c[2].toStdString();
    try {
        if (verb == "add") {
            const Operator op =
                addOperator(db, name, app::lineFromStdin(), o.role.toStdString(), o.settings.pwhash, now);
            QTextStream(stdout) << "operator " << QString::fromStdString(op.name) << " added with role "
                                << QString::fromStdString(op.role) << "\n";
            return 0;
        }
        if (verb == "password") {
            const std::string password = app::lineFromStdin();
            return change(db, "password set; the operator's sessions ended",
                          [&] { setOperatorPassword(db, name, password, o.settings.pwhash, By, now); });
        }
        if (verb == "role")
            return change(db, "role set", [&] { setOperatorRole(db, name, c[3].toStdString(), By, now); });
        return change(db, "operator removed", [&] { removeOperator(db, name, By, now); });
    } catch (const store::AccountError& e) {
        QTextStream(stderr) << "kelvira-server: " << e.what() << "\n";
        return 1;
    }
}

QString operatorUsage()
{
    return "  kelvira-server [--db FILE] operator add NAME [--role operator|admin]   (password from stdin)\n"
           "  kelvira-server [--db FILE] operator password NAME   (password from stdin)\n"
           "  kelvira-server [--db FILE] operator role NAME operator|admin | operator remove NAME\n";
}

} // namespace app
