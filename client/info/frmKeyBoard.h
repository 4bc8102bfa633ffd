#pragma once
// The keyboard help "Keterangan Keyboard": the game's functions and their keys in two columns.
// The table window stays usable; the window closes only with its close box.

#include "info/InfoWindow.h"

class QLabel;

class frmKeyBoard : public InfoWindow
{
    Q_OBJECT
  public:
    // Right of the table window in the medium display mode, centred over it otherwise. An open
    // window is brought to the front.
    static frmKeyBoard* openWindow(QWidget* tableWindow, int displayMode);
    static frmKeyBoard* of(QWidget* tableWindow) { return openOf<frmKeyBoard>(tableWindow); }

    QLabel* Label1; // function names
    QLabel* Label2; // their keys

  private:
    explicit frmKeyBoard(QWidget* tableWindow);
};
