/*
 * Tells the two kinds of database address apart by their prefix and strips passwords from the
 * PostgreSQL kind.
 */
#include "app/DbAddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace app {

bool isPostgresAddress(const QString& address)
{
    return address.startsWith(QLatin1String("postgresql://")) ||
           address.startsWith(QLatin1String("postgres://"));
}

QString shownAddress(const QString& address)
{
    if (!isPostgresAddress(address))
        return address;
    QUrl url(address);
    // None of the text is shown, as a password in it could not be located.
    if (!url.isValid())
        return QStringLiteral("(a PostgreSQL address that does not parse)");
    QUrlQuery query(url);
    // RemovePassword covers only the user:password@host form, so a password given as a query
    // parameter is taken out here.
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
    }
    return url.toString(QUrl::RemovePassword);
}

} // namespace app
