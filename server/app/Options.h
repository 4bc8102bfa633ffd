#pragma once
// The command line and the configuration file of kelvira-server.

#include "app/NetServer.h"
#include "console/Limits.h"
#include "game/Settings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <optional>

namespace app {

struct Options
{
    QString listen = "127.0.0.1";
    quint16 port = 7979;
    QString db = "kelvira-server.db";
    QString config;
    int tickSeconds = 30; // how often idle seats and hung credit are looked at
    // Threads checking passwords: one core fewer than the machine has (at least one), so the
    // event loop keeps a core while logins are checked.
    int loginThreads = std::max(1, QThread::idealThreadCount() - 1);
    ConnectionLimits connections;
    QString controlSocket; // the running server's control socket; empty: beside the database
    game::Settings settings;
    QStringList command;              // the administration command and its words; empty to serve
    std::optional<long long> balance; // --balance of "user add"
    // --role of "operator add".
    QString role = "operator";
    // --since (seconds since the epoch; given as a local date and time) and --limit of "audit".
    std::optional<int64_t> since;
    std::optional<int> limit;
    // --from, --to and --csv of "report".
    std::optional<QDate> reportFrom, reportTo;
    bool csv = false;
    // The operator console's address and port ("off" for none), and PEM files of a certificate
    // and key: the console speaks HTTPS when both are set.
    QString console = "127.0.0.1:8080";
    QString consoleCert, consoleKey;
    console::Limits consoleLimits; // what the console accepts (console_* settings)
    // The monitoring endpoint's address and port (/health, /metrics); "off" for none.
    QString metrics = "127.0.0.1:9479";
    // The public round verification pages' address and port; "off" for none.
    QString verify = "127.0.0.1:9480";
};

// Reads the options (the configuration file first, the command line over it). Returns an
// error text for a bad command line or file.
std::optional<QString> parseOptions(const QStringList& arguments, Options& options);

QString usage();

} // namespace app
