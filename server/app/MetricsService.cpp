#include "app/MetricsService.h"

#include "app/HashPool.h"
#include "app/MetricsPage.h"
#include "app/Options.h"
#include "console/HttpFront.h"
#include "store/Gauges.h"

namespace app {

std::unique_ptr<MetricsServer> startMetrics(const Options& options, store::Db& db, const game::Game& game,
                                            HashPool& hashing)
{
    if (options.metrics == "off")
        return nullptr;
    MetricsServer::Pages pages;
    pages.healthy = [&db] { return store::answers(db); };
    pages.figures = [&db, &game, &hashing] {
        return metricsPage(db, game, [&hashing] { return hashing.waiting(); });
    };
    auto server = std::make_unique<MetricsServer>(std::move(pages));
    const auto at = console::parseAddress(options.metrics);
    if (!at || !server->listen(at->first, at->second)) {
        qWarning("no metrics endpoint at %s: %s", qPrintable(options.metrics),
                 qPrintable(server->errorString()));
        return nullptr;
    }
    qInfo("metrics at http://%s/metrics", qPrintable(options.metrics));
    return server;
}

} // namespace app
