/*
 * Forwards the address to QDesktopServices and drops the result it returns.
 */
#include "platform/DefaultProgram.h"

#include <QDesktopServices>

namespace platform {

void openWithDefaultProgram(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace platform
