/*
 * Starts the operator console beside the game and stops it again. The constructor first applies
 * the saved settings to the game, then starts a thread that opens its own database connection,
 * builds the console and its HTTP front, and stays in an event loop until the destructor ends it.
 * A failure to open the database, load the certificate or listen is logged and ends only that
 * thread.
 */
#include "app/ConsoleService.h"

#include "console/Console.h"
#include "console/ConsoleLog.h"
#include "console/GameSettings.h"
#include "console/HttpFront.h"
#include "console/ServiceTexts.h"
#include "console/UpdateNotice.h"
#include "store/PgText.h"

#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace app {

namespace {

// A certificate without a key, or a key without a certificate, counts as no TLS.
bool tlsConfigured(const Options& o)
{
    return !o.consoleCert.isEmpty() && !o.consoleKey.isEmpty();
}

} // namespace

ConsoleService::ConsoleService(store::Db& db, game::Game& game, const Options& o) : thread_(game, &home_, o)
{
    // What the console set outlives a restart.
    console::applySavedUpdateNotice(db, game);
    // The saved values are applied before the check for "off", so they hold even when no console
    // is served.
    console::applySavedServiceTexts(db, game);
    console::applySavedSettings(db, game);
    if (o.console == "off")
        return;
    thread_.setObjectName("console");
    thread_.start();
}

// The wait keeps home_ and the game reference valid until run() has returned.
ConsoleService::~ConsoleService()
{
    thread_.quit();
    thread_.wait();
}

void ConsoleService::Thread::run()
{
    // The game's threads come first when the cores are busy (a flood of console logins hashes).
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    const Options& o = options_;
    // The connection, the console and the front are locals of run(), so they are created and
    // destroyed on this thread, in reverse order at the end.
    std::unique_ptr<store::Db> db;
    try {
        db = std::make_unique<store::Db>(o.db.toStdString());
    } catch (const std::exception& e) {
        qCWarning(lcConsole, "no operator console: the database %s: %s",
                  store::pg::redacted(o.db.toStdString()).c_str(), e.what());
        return;
    }
    console::Console console(
        *db, console::GameLink(&game_, home_), o.settings,
        [] { return static_cast<int64_t>(std::time(nullptr)); }, tlsConfigured(o),
        console::LoginGuard::Limits{o.consoleLimits.loginFailuresPerAddress});
    console::Limits limits = o.consoleLimits;
    limits.reservedDescriptors = ReservedDescriptors;
    console::HttpFront front(console, limits);
    const auto at = console::parseAddress(o.console);
    // An empty result means success or plain HTTP; a text is the reason the certificate could not
    // be used.
    const std::optional<QString> tls =
        tlsConfigured(o) ? front.useTls(o.consoleCert, o.consoleKey) : std::nullopt;
    if (tls) {
        qCWarning(lcConsole, "no operator console: %s", qPrintable(*tls));
        return;
    }
    if (!at || front.listen(at->first, at->second) == 0) {
        qCWarning(lcConsole, "no operator console at %s", qPrintable(o.console));
        return;
    }
    qCInfo(lcConsole, "operator console at %s://%s/%s", tlsConfigured(o) ? "https" : "http",
           qPrintable(o.console),
           at->first.isLoopback() || tlsConfigured(o) ? "" : " (plain HTTP off the loopback: use HTTPS)");
    exec();
}

} // namespace app
