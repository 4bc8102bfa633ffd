/*
 * Prints the stored audit rows, one line each, and returns nothing for any other command so the
 * caller can ask the next handler. Extra words after "audit" bring the usage and code 1.
 */
#include "app/AuditAdmin.h"

#include "game/Messages.h"
#include "store/Audit.h"

#include <QTextStream>

#include <limits>
#include <string>

namespace app {

namespace {

// A stored text on one line of the terminal: control characters become blanks.
QString oneLine(const std::string& text)
{
    QString out = QString::fromStdString(text);
    // A line break in a stored text would split its row, and an escape character could steer the
    // terminal.
    for (QChar& ch : out)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = ' ';
    return out;
}

} // namespace

std::optional<int> runAuditAdmin(const Options& o, store::Db& db)
{
    const QStringList& c = o.command;
    if (c.value(0) != "audit")
        return std::nullopt;
    if (c.size() != 1) {
        QTextStream(stderr) << "kelvira-server: usage:\n" << auditUsage();
        return 1;
    }
    // Without a start date the smallest time lets every row qualify; the limit still applies.
    const int64_t since = o.since.value_or(std::numeric_limits<int64_t>::min());
    QTextStream out(stdout);
    for (const store::AuditRow& r : store::auditSince(db, since, o.limit.value_or(DefaultAuditLimit)))
        out << QString::fromStdString(game::out::timeText(r.at)) << "  " << oneLine(r.op) << "  "
            << oneLine(r.action) << "  " << oneLine(r.target) << "  " << oneLine(r.detail) << "\n";
    return 0;
}

QString auditUsage()
{
    return "  kelvira-server [--db FILE] audit [--since DATE] [--limit N]   (DATE as 2024-05-31 or "
           "\"2024-05-31 14:00\", local time; the latest 50 rows by default)\n";
}

} // namespace app
