/*
 * Turns the operator words of the command line into a new account and returns a result code:
 * nothing when the first word is another command, 1 for wrong usage or an account the store
 * refuses, 0 once the operator is added.
 */
#include "console/OperatorAdmin.h"

#include "app/SecretInput.h"
#include "console/Operators.h"

#include <QTextStream>

#include <string>

namespace console {

std::optional<int> runOperatorAdmin(const app::Options& o, store::Db& db, int64_t now)
{
    const QStringList& c = o.command;
    if (c.value(0) != "operator")
        return std::nullopt;
    // Checked before standard input is read, so a mistyped command gets the usage text instead of
    // waiting for a password.
    if (c.size() != 3 || c[1] != "add") {
        QTextStream(stderr) << "kelvira-server: usage: " << operatorUsage();
        return 1;
    }
    const std::string password = app::lineFromStdin();
    try {
        const Operator op =
            addOperator(db, c[2].toStdString(), password, o.role.toStdString(), o.settings.pwhash, now);
        QTextStream(stdout) << "operator " << QString::fromStdString(op.name) << " added with role "
                            << QString::fromStdString(op.role) << "\n";
        return 0;
    } catch (const store::AccountError& e) {
        QTextStream(stderr) << "kelvira-server: " << e.what() << "\n";
        return 1;
    }
}

QString operatorUsage()
{
    return "  kelvira-server [--db FILE] operator add NAME [--role operator|admin]   (password from stdin)\n";
}

} // namespace console
