#pragma once
// Keys of a dialog window as players know them from desktop dialogs: Enter presses the push
// button that has the focus (not only the default one), and a button reached from the keyboard
// shows its focus ring.

class QWidget;

namespace platform {

// Installs the behaviour on a window; it covers every button the window has or gets later.
void useDialogKeys(QWidget& window);

// Moves the focus as a key press does, so that a button reached this way shows its focus ring.
void focusByKey(QWidget* next);

} // namespace platform
