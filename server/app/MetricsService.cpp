/*
 * Joins the general GET server to the two monitoring pages. The lambda chooses the page by exact
 * path and ignores the query, and the server calls it for each GET it accepts. The caller owns the
 * returned server, and destroying it ends the endpoint.
 */
#include "app/MetricsService.h"

#include "app/AppLog.h"
#include "app/Exposition.h"
#include "app/HashPool.h"
#include "app/MetricsPage.h"
#include "app/Options.h"
#include "console/HttpFront.h"
#include "store/Gauges.h"

namespace app {

std::unique_ptr<GetServer> startMetrics(const Options& options, store::Db& db, const game::Game& game,
                                        HashPool& hashing)
{
    if (options.metrics == "off")
        return nullptr;
    // Captured by reference, so the database, the game and the pool must outlive the returned
    // server.
    auto pages = [&db, &game, &hashing](std::string_view path, std::string_view) {
        if (path == "/health") {
            if (store::answers(db))
                return plainResponse("200 OK", "ok\n");
            return plainResponse("503 Service Unavailable", "the database does not answer\n");
        }
        if (path == "/metrics")
            return httpResponse("200 OK", Exposition::ContentType,
                                metricsPage(db, game, [&hashing] { return hashing.waiting(); }));
        return plainResponse("404 Not Found", "not found\n");
    };
    auto server = std::make_unique<GetServer>(std::move(pages));
    const auto at = console::parseAddress(options.metrics);
    // An address that does not parse is handled like one that cannot be listened on. The server is
    // then destroyed on return.
    if (!at || !server->listen(at->first, at->second)) {
        qCWarning(lcServerNet, "no metrics endpoint at %s: %s", qPrintable(options.metrics),
                  qPrintable(server->errorString()));
        return nullptr;
    }
    qCInfo(lcServerNet, "metrics at http://%s/metrics", qPrintable(options.metrics));
    return server;
}

} // namespace app
