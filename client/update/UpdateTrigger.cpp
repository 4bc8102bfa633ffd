/*
 * Hands an update offer to the updater as one joined argument; if the launch fails, the player is
 * shown the manual page instead.
 */
#include "update/UpdateTrigger.h"

#include "context/ClientContext.h"
#include "net/HandlerRegistry.h"
#include "proto/Text1252.h"
#include "startup/MsgBoxKu.h"
#include "startup/OpenDocument.h"
#include "update/StartUpdater.h"

#include <QCoreApplication>
#include <QUrl>

namespace update {

namespace {

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

std::string updaterCommandLine(const msg::UpdateOffer& m)
{
    // The size goes in as its received text, not as a parsed number, so its digits pass through
    // unchanged.
    return m.url + ";" + m.size.text + ";" + m.page;
}

void startUpdate(ClientContext& ctx, const msg::UpdateOffer& m, const QString& folder)
{
    if (!startUpdaterHidden(folder, fromWire(updaterCommandLine(m)))) {
        const std::string& manualPage = m.page;
        MsgBoxKu::ShowBox(ctx, "Proses update gagal.\r\nLakukan update melalui download: " + manualPage,
                          MsgBoxKu::Exclamation, "");
        const QString page = fromWire(manualPage).trimmed();
        if (isWebAddress(page))
            Global::OpenDocument(page);
    }
    // Reached on both paths: the client ends even when the updater did not start.
    ctx.endProgram();
}

} // namespace update

namespace MessageHandler {

void OnUpdate(ClientContext& ctx, const msg::UpdateOffer& m)
{
    update::startUpdate(ctx, m, QCoreApplication::applicationDirPath());
}
const Handles<&OnUpdate> updateOffer;

} // namespace MessageHandler
