/*
 * Picks one of three DejaVu families by the Windows name and converts the point size to pixels,
 * never below 6.
 */
#include "platform/FontMap.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QString freeFamily(const QString& windowsName)
{
    // Trimmed and lower-cased, so " Courier New" and "COURIER NEW" match alike.
    const QString name = windowsName.trimmed().toLower();
    if (name == QLatin1String("courier new") || name == QLatin1String("courier") ||
        name == QLatin1String("lucida console"))
        return QStringLiteral("DejaVu Sans Mono");
    if (name == QLatin1String("times new roman"))
        return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

} // namespace

// At 8 points the size is 8 * 96 / 72 * 0.92 = 9.81, rounded to 10 pixels.
QFont mappedFont(const QString& windowsName, double points, bool bold)
{
    QFont font(freeFamily(windowsName));
    font.setStyleHint(freeFamily(windowsName).endsWith(QLatin1String("Mono")) ? QFont::TypeWriter
                                                                              : QFont::SansSerif);
    // DejaVu runs wider than the Windows faces; a slightly smaller size keeps texts in their boxes.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(points * 96.0 / 72.0 * 0.92))));
    font.setBold(bold);
    return font;
}

} // namespace platform
