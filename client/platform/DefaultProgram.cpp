#include "platform/DefaultProgram.h"

#include <QDesktopServices>

namespace platform {

void OpenWithDefaultProgram(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace platform
