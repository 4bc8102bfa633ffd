#pragma once
// Synthetic key presses delivered to one widget inside the program. They never enter the
// system's input stream, so no other window or program can receive them.

class QWidget;

namespace platform {

// Posts a key-down event that types the printable ASCII character c (32..126) to target.
// No key-up event follows. Other characters are ignored.
void postKeyPress(QWidget* target, int c);

// Delivers the key events posted to target and not yet handled.
void deliverPostedKeys(QWidget* target);

} // namespace platform
