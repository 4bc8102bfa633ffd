#include "platform/DialogKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace platform {

namespace {

// Sits on the window: a key that the focused button leaves alone travels up to the window,
// where Enter presses that button before the window's own keys (a default button) see it.
class EnterOnButton : public QObject
{
  public:
    explicit EnterOnButton(QWidget* window) : QObject(window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        // Push buttons only: Enter on a focused option or check box still means the default
        // button, as it does on the desktop.
        auto* button = qobject_cast<QPushButton*>(window_->focusWidget());
        if (!button || !button->isEnabled() || !button->isVisible() || button->window() != window_)
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

  private:
    QWidget* window_;
};

} // namespace

void useDialogKeys(QWidget& window)
{
    window.installEventFilter(new EnterOnButton(&window));
}

void focusByKey(QWidget* next)
{
    if (!next)
        return;
    next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    next->setFocus(Qt::TabFocusReason);
    next->update();
}

} // namespace platform
