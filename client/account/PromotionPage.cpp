/*
 * Builds the https address of the promotion page from the configured host or, failing that, the
 * game server's.
 */
#include "account/PromotionPage.h"

#include <QRegularExpression>

namespace PromotionPage {

namespace {

bool plainHost(const QString& host)
{
    // At most 253 characters, so a ":" or "/" cannot bring in a port or path.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?$"));
    return name.match(host).hasMatch();
}

} // namespace

QString Address(const char* configuredHost, const QString& serverHost)
{
    const QString configured = QString::fromUtf8(configuredHost ? configuredHost : "").trimmed();
    const QString host = plainHost(configured) ? configured : serverHost;
    return QStringLiteral("https://") + host + QStringLiteral("/promosi/orbitapoin");
}

} // namespace PromotionPage
