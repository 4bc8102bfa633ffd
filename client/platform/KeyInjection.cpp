/*
 * Queues key presses for one widget in Qt's event queue; deliverPostedKeys() handles them at once
 * instead of waiting for the event loop.
 */
#include "platform/KeyInjection.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace platform {

void postKeyPress(QWidget* target, int c)
{
    if (!target || c < 32 || c > 126)
        return;
    // 'a' and 'A' share key code 65; only 'A' carries Shift, and the text keeps its case.
    const bool upper = c >= 'A' && c <= 'Z';
    // Qt's key codes of printable characters are their upper-case character codes.
    const int key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key,
                                                      upper ? Qt::ShiftModifier : Qt::NoModifier,
                                                      QString(QChar(static_cast<char16_t>(c)))));
}

void deliverPostedKeys(QWidget* target)
{
    // With a null receiver Qt would deliver the key presses posted to all objects.
    if (target)
        QCoreApplication::sendPostedEvents(target, QEvent::KeyPress);
}

} // namespace platform
