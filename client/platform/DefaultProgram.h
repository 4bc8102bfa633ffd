#pragma once
// Hands an address or a local file to the desktop's default program for it.

#include <QUrl>

namespace platform {

// Asks the desktop to open the address; whether a program took it is not reported.
void openWithDefaultProgram(const QUrl& url);

} // namespace platform
