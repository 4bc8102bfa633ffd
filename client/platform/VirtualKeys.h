#pragma once
// Qt key events as Windows virtual-key codes, which the table's key map is written in.

class QKeyEvent;

namespace platform {

// The virtual-key code of a key press; 0 for keys the table does not know.
int virtualKey(const QKeyEvent& event);

} // namespace platform
