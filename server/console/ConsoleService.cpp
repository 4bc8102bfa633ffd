/*
 * Puts the saved state back into the game, then opens the operator console if one is wanted. The
 * saved values are applied before the "off" check, so they hold even when no console is served.
 */
#include "console/ConsoleService.h"

#include "console/GameSettings.h"
#include "console/ServiceTexts.h"
#include "console/UpdateNotice.h"

#include <ctime>

namespace console {

namespace {

// Needs both the certificate and the key; one alone counts as no TLS.
bool tlsConfigured(const app::Options& o)
{
    return !o.consoleCert.isEmpty() && !o.consoleKey.isEmpty();
}

} // namespace

ConsoleService::ConsoleService(store::Db& db, game::Game& game, const app::Options& o)
    : console_(
          db, &game, o.settings, [] { return static_cast<int64_t>(std::time(nullptr)); }, tlsConfigured(o)),
      front_(console_)
{
    // What the console set outlives a restart.
    applySavedUpdateNotice(db, game);
    applySavedServiceTexts(db, game);
    applySavedSettings(db, game);
    if (o.console == "off")
        return;
    const auto at = parseAddress(o.console);
    // Holds an error text when TLS could not be set up, and nothing when it worked or was not
    // asked for.
    const std::optional<QString> tls =
        tlsConfigured(o) ? front_.useTls(o.consoleCert, o.consoleKey) : std::nullopt;
    // A TLS error ends here without listening, so a broken certificate never falls back to plain
    // HTTP.
    if (tls)
        qWarning("no operator console: %s", qPrintable(*tls));
    else if (!at || front_.listen(at->first, at->second) == 0)
        qWarning("no operator console at %s", qPrintable(o.console));
    else
        qInfo("operator console at %s://%s/%s", tlsConfigured(o) ? "https" : "http", qPrintable(o.console),
              at->first.isLoopback() || tlsConfigured(o) ? "" : " (plain HTTP off the loopback: use HTTPS)");
}

} // namespace console
