#pragma once
// What the account windows share as windows: a fixed-size dialog with a title and a close box
// that is deleted when it closes, where Enter presses the focused button.

#include "platform/DialogKeys.h"

#include <QSize>
#include <QString>
#include <QWidget>

namespace account {

inline constexpr Qt::WindowFlags DialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

inline void setUpDialog(QWidget& w, const QString& name, const QString& title, QSize size)
{
    w.setObjectName(name);
    w.setWindowTitle(title);
    w.setAttribute(Qt::WA_DeleteOnClose);
    w.setFixedSize(size);
    platform::useDialogKeys(w);
}

} // namespace account
