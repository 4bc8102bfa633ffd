#pragma once
// Where the information windows go over the table window, and what they share as windows.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace InfoPlacement {

// Twips to pixels at 15 twips per pixel.
constexpr int px(int twips)
{
    return twips / 15;
}
constexpr QSize pxSize(int widthTwips, int heightTwips)
{
    return {px(widthTwips), px(heightTwips)};
}

// A fixed dialog frame with a close box, no minimise or maximise box, not in the task bar.
inline constexpr Qt::WindowFlags DialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                               Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                               Qt::WindowCloseButtonHint;

// Centred over the owner: top = owner top + (owner height - height) / 2, left likewise.
QPoint centredOver(const QRect& owner, QSize window);

// The help windows: flush right of the table window in the medium display mode (2), centred
// over it in the large (3) and full-screen (4) modes.
QPoint besideOrCentred(int displayMode, const QRect& owner, QSize window);

// Centred on the screen that holds the owner (the primary screen without an owner).
QPoint centredOnScreen(const QWidget* owner, QSize window);

// Object name, caption, delete on close and the fixed size of an information window.
void setUpWindow(QWidget& window, const QString& name, const QString& caption, QSize size);

} // namespace InfoPlacement
