#pragma once
// The sound module (kelvira-audio.so): looked for in plugins/ beside the program, then in
// plugins/ of the installed program folder (an updated copy of the program may run from
// elsewhere). It is loaded once,
// on the first request; a missing or unusable module is logged once and gives no player, and
// the program then runs without sound.

#include "platform/AudioBackend.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::audiomodule {

// The module's file name.
QString fileName();

// The folders looked in, in order.
QStringList folders();

// A new player, or null without a usable module.
std::unique_ptr<AudioBackend> createBackend();

// Makes the next request look in these folders instead (empty: the usual ones) and load the
// module again. For the tests of a missing module.
void setFoldersForTesting(const QStringList& folders);

} // namespace platform::audiomodule
