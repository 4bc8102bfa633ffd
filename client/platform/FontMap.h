#pragma once
// The Windows fonts the windows are designed with, mapped to the free fonts of this system.

#include <QFont>
#include <QString>

namespace platform {

// A font close to the named Windows font at the given point size (as designed for 96 dots per
// inch), sized in pixels so that it takes the designed room on any screen. "MS Sans Serif",
// "Tahoma", "Trebuchet MS", "Verdana" and "Arial" become DejaVu Sans; "Courier New" becomes
// DejaVu Sans Mono; "Times New Roman" DejaVu Serif; anything else DejaVu Sans.
QFont mappedFont(const QString& windowsName, double points, bool bold = false);

} // namespace platform
