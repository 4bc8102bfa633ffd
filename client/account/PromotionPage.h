#pragma once
// The address of the bonus credit promotion page: https on the operator's promotion host.

#include <QString>

namespace PromotionPage {

// "https://" host "/promosi/orbitapoin". The host is configured (KELVIRA_PROMO_HOST), else the
// game server's host; a configured value that is not a plain host name is not used.
QString Address(const char* configuredHost, const QString& serverHost);

} // namespace PromotionPage
