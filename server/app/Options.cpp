#include "app/Options.h"

#include "app/AuditAdmin.h"
#include "app/BackupAdmin.h"
#include "app/OperatorAdmin.h"
#include "app/ReportAdmin.h"
#include "app/ServiceAdmin.h"
#include "app/SettingsAdmin.h"
#include "console/HttpFront.h"
#include "game/ReturnCap.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QTimeZone>

namespace app {

namespace {

// The keys of the player services: registration limits, chat and the deposit account.
void readServiceConfig(const QSettings& s, Options& o)
{
    game::Settings& g = o.settings;
    // QSettings works with QString while these settings are std::string, so both the default and
    // the result are converted.
    const auto text = [&s](const char* key, std::string& value) {
        value = s.value(key, QString::fromStdString(value)).toString().toStdString();
    };
    o.controlSocket = s.value("control_socket", o.controlSocket).toString();
    o.console = s.value("console", o.console).toString();
    o.consoleCert = s.value("console_cert", o.consoleCert).toString();
    o.consoleKey = s.value("console_key", o.consoleKey).toString();
    o.metrics = s.value("metrics", o.metrics).toString();
    o.verify = s.value("verify", o.verify).toString();
    console::Limits& c = o.consoleLimits;
    // Reads a count that must be at least 1, for integer fields of different types. Zero, a
    // negative number and text that is no number (which converts to 0) all become 1.
    const auto positive = [&s](const char* key, auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        // T has the reference stripped, because decltype of the parameter is a reference type. The
        // comparison is done in qlonglong, so a negative entry is raised to 1 before it can wrap
        // in an unsigned field.
        value =
            static_cast<T>(std::max<qlonglong>(1, s.value(key, static_cast<qlonglong>(value)).toLongLong()));
    };
    positive("console_line_bytes", c.lineBytes);
    positive("console_head_bytes", c.headBytes);
    positive("console_headers", c.headers);
    positive("console_body_bytes", c.bodyBytes);
    positive("console_request_seconds", c.requestSeconds);
    positive("console_idle_seconds", c.idleSeconds);
    positive("console_connections", c.connections);
    positive("console_connections_per_address", c.connectionsPerAddress);
    positive("console_login_failures_per_address", c.loginFailuresPerAddress);
    // Unlike the console limits, this and the chat rate are not raised to 1: a zero in the file
    // arrives as zero.
    g.registrationsPerHour = s.value("registrations_per_hour", g.registrationsPerHour).toInt();
    g.chatLinesPerMinute = s.value("chat_lines_per_minute", g.chatLinesPerMinute).toInt();
    text("chat_operator", g.chatOperator);
    text("deposit_bank", g.depositBank);
    text("deposit_holder", g.depositHolder);
    text("deposit_account", g.depositAccount);
    text("time_zone", g.timeZone);
}

std::optional<QString> readConfig(const QString& path, Options& o)
{
    // QSettings treats a missing file as an empty one and reports no error, so without this test a
    // mistyped path would start the server on its defaults.
    if (!QFileInfo::exists(path))
        return QString("configuration file %1 not found").arg(path);
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return QString("configuration file %1 cannot be read").arg(path);
    o.listen = s.value("listen", o.listen).toString();
    o.port = static_cast<quint16>(s.value("port", o.port).toUInt());
    o.db = s.value("db", o.db).toString();
    // At least one second, whatever the file says.
    o.tickSeconds = std::max(1, s.value("tick_seconds", o.tickSeconds).toInt());
    game::Settings& g = o.settings;
    g.minVersion = s.value("min_version", g.minVersion).toInt();
    g.updateUrl = s.value("update_url", QString::fromStdString(g.updateUrl)).toString().toStdString();
    g.updateSize = s.value("update_size", static_cast<qlonglong>(g.updateSize)).toLongLong();
    g.updatePage = s.value("update_page", QString::fromStdString(g.updatePage)).toString().toStdString();
    g.announcement = s.value("announcement", QString::fromStdString(g.announcement)).toString().toStdString();
    // The file speaks in minutes, the struct in seconds: hang_minutes=5 gives 300. The default
    // takes the same way through minutes, so it must be a multiple of 60 to survive an absent key;
    // 90 would come back as 60. The idle time below works alike.
    g.hangSeconds = s.value("hang_minutes", static_cast<qlonglong>(g.hangSeconds / 60)).toLongLong() * 60;
    g.idleSeconds = s.value("idle_minutes", static_cast<qlonglong>(g.idleSeconds / 60)).toLongLong() * 60;
    g.pwhash.ops = s.value("pwhash_ops", static_cast<qulonglong>(g.pwhash.ops)).toULongLong();
    // KiB in the file, bytes in the struct: 65536 becomes 67108864.
    g.pwhash.mem = static_cast<size_t>(
        s.value("pwhash_mem_kib", static_cast<qulonglong>(g.pwhash.mem / 1024)).toULongLong() * 1024);
    // The thread count and the connection and login limits that follow are held at 1 or more, so a
    // zero cannot be used to switch one off.
    o.loginThreads = std::max(1, s.value("login_threads", o.loginThreads).toInt());
    ConnectionLimits& n = o.connections;
    n.total = std::max(1, s.value("max_connections", n.total).toInt());
    n.perAddress = std::max(1, s.value("max_connections_per_address", n.perAddress).toInt());
    n.busyGuestSeconds = std::max(1, s.value("busy_guest_seconds", n.busyGuestSeconds).toInt());
    g.loginChecks = std::max(1, s.value("login_checks", g.loginChecks).toInt());
    g.loginChecksPerAddress =
        std::max(1, s.value("login_checks_per_address", g.loginChecksPerAddress).toInt());
    g.loginQueue = std::max(1, s.value("login_queue", g.loginQueue).toInt());
    g.loginFailuresPerAddress =
        std::max(1, s.value("login_failures_per_address", g.loginFailuresPerAddress).toInt());
    // Must run before the time zone test below, which checks the value read in here.
    readServiceConfig(s, o);
    // Read as text, so that the check can tell a fraction from a whole number and gets the entry
    // as written: "96.5" makes toInt() return 0 and clears `whole`. An absent key yields the
    // default's own digits, which parse.
    const QString rtp = s.value("rtp_percent", g.rtpPercent).toString();
    bool whole = true;
    g.rtpPercent = rtp.toInt(&whole);
    if (auto problem = game::rtpProblem(g.rtpPercent, whole, rtp.toStdString()))
        return QString::fromStdString(*problem);
    // An empty zone is allowed and skips the test.
    if (!g.timeZone.empty() && !QTimeZone(QByteArray::fromStdString(g.timeZone)).isValid())
        return QString("time_zone %1 is not a known time zone (an IANA name such as Asia/Jakarta)")
            .arg(QString::fromStdString(g.timeZone));
    return std::nullopt;
}

// A date, or a date and time, in local time: seconds since the epoch.
std::optional<int64_t> localTime(const QString& text)
{
    // A format must match the whole text, so the order does not matter: "2024-05-01 13:30" fails
    // the first and fits the second. A date alone means the start of that day.
    for (const char* format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime at = QDateTime::fromString(text, format);
        if (at.isValid())
            return at.toSecsSinceEpoch();
    }
    return std::nullopt;
}

} // namespace

// Starts at 1 because the first argument is the program's name. The search for --config stops
// before the last argument, so a --config without a value is passed over there and reported by the
// main loop. When it is given twice, the last one is read.
std::optional<QString> parseOptions(const QStringList& arguments, Options& o)
{
    // The configuration file first, so that the command line wins.
    for (int i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--config")
            o.config = arguments[i + 1];
    if (!o.config.isEmpty())
        if (auto error = readConfig(o.config, o))
            return error;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // The options that take a value, gathered here so that the missing-value test stands once.
        // A new one must be added both to this list and to the chain below: left out here, it ends
        // as an unknown option. --config has no branch in the chain, since its file has been read
        // already.
        if (a == "--listen" || a == "--port" || a == "--db" || a == "--config" || a == "--balance" ||
            a == "--role" || a == "--console" || a == "--metrics" || a == "--verify" ||
            a == "--control-socket" || a == "--since" || a == "--limit" || a == "--from" || a == "--to") {
            if (!hasValue)
                return QString("%1 needs a value").arg(a);
            // Steps over the value, so that one beginning with dashes, such as a negative balance,
            // is not taken for an option.
            const QString v = arguments[++i];
            bool ok = true;
            if (a == "--listen")
                o.listen = v;
            else if (a == "--port") {
                // 70000 parses as a number but fails the range test. The cast below would cut it
                // to 4464, yet that value goes no further, because the error is returned after the
                // chain.
                const uint port = v.toUInt(&ok);
                ok = ok && port > 0 && port < 65536;
                o.port = static_cast<quint16>(port);
            } else if (a == "--db")
                o.db = v;
            else if (a == "--balance")
                o.balance = v.toLongLong(&ok);
            else if (a == "--role")
                o.role = v;
            else if (a == "--console")
                o.console = v;
            else if (a == "--metrics")
                o.metrics = v;
            else if (a == "--verify")
                o.verify = v;
            else if (a == "--control-socket")
                o.controlSocket = v;
            else if (a == "--since") {
                // Takes a time of day as well, unlike --from and --to, which accept a date only.
                const std::optional<int64_t> at = localTime(v);
                ok = at.has_value();
                o.since = at;
            } else if (a == "--from" || a == "--to") {
                const QDate day = QDate::fromString(v, "yyyy-MM-dd");
                // An impossible day such as 2024-02-30 is refused here.
                ok = day.isValid();
                (a == "--from" ? o.reportFrom : o.reportTo) = day;
            } else if (a == "--limit") {
                // toInt() gives 0 for text that is no number, so the limit always holds a value
                // when the next line reads it.
                o.limit = v.toInt(&ok);
                ok = ok && *o.limit > 0;
            }
            if (!ok)
                return QString("bad value for %1: %2").arg(a, v);
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a.startsWith("--")) {
            // Only two dashes mark an option. A lone "-", which stands for a password from stdin,
            // falls through to the command words.
            return QString("unknown option %1").arg(a);
        } else {
            o.command << a;
        }
    }
    // Tested after both layers, so a bad address is caught whether it came from the file or from
    // the command line. The word "off" is let through before the parsing. The same holds for the
    // verify address.
    if (o.metrics != "off" && !console::parseAddress(o.metrics))
        return QString("bad metrics address %1 (ADDR:PORT or off)").arg(o.metrics);
    if (o.verify != "off" && !console::parseAddress(o.verify))
        return QString("bad verify address %1 (ADDR:PORT or off)").arg(o.verify);
    return std::nullopt;
}

QString usage()
{
    return "usage:\n"
           "  kelvira-server [--listen ADDR] [--port N] [--db FILE|postgresql://...] [--config FILE]\n"
           "  kelvira-server [--db FILE] user add NAME PASSWORD [--balance N]   (PASSWORD - reads it from "
           "stdin)\n"
           "  kelvira-server [--db FILE] deposit NAME AMOUNT\n" +
           serviceUsage() + auditUsage() + reportUsage() + backupUsage() + operatorUsage() + settingsUsage() +
           "  --console ADDR:PORT serves the operator console (127.0.0.1:8080 by default, off for none)\n"
           "  --metrics ADDR:PORT serves /health and /metrics (127.0.0.1:9479 by default, off for none)\n"
           "  --verify ADDR:PORT serves the public round verification pages (127.0.0.1:9480 by default, off "
           "for none)\n"
           "  --db takes a SQLite file or a postgresql:// address\n"
           "  --control-socket PATH the running server's control socket (beside the database file by "
           "default)\n";
}

} // namespace app
