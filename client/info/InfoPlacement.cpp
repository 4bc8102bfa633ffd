/*
 * Computes window positions from rectangles and applies the common window settings; the position
 * functions only return a point and move nothing.
 */
#include "info/InfoPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace InfoPlacement {

QPoint centredOver(const QRect& owner, QSize window)
{
    // An owner at left 100 and 800 wide puts a window 300 wide at 100 + 250 = 350.
    return {owner.left() + (owner.width() - window.width()) / 2,
            owner.top() + (owner.height() - window.height()) / 2};
}

QPoint besideOrCentred(int displayMode, const QRect& owner, QSize window)
{
    // Left plus width is used because QRect::right() is one pixel less.
    if (displayMode == 2)
        return {owner.left() + owner.width(), owner.top()};
    return centredOver(owner, window);
}

QPoint centredOnScreen(const QWidget* owner, QSize window)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return centredOver(screen->geometry(), window);
}

void setUpWindow(QWidget& window, const QString& name, const QString& caption, QSize size)
{
    window.setObjectName(name);
    window.setWindowTitle(caption);
    // The window must be made with new, and plain pointers to it dangle after closing.
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setFixedSize(size);
}

} // namespace InfoPlacement
