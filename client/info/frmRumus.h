#pragma once
// The card-reading rules "Rumus Baca Kartu": the one-step and the two-step table, one at a
// time, the window's height following the table shown. The table window stays usable; the
// window closes only with its close box.

#include "info/InfoWindow.h"

#include <array>

class QLabel;
class QRadioButton;

class frmRumus : public InfoWindow
{
    Q_OBJECT
  public:
    // Shows "Satu Step"; right of the table window in the medium display mode, centred over it
    // otherwise. An open window is brought to the front.
    static frmRumus* openWindow(QWidget* tableWindow, int displayMode);
    static frmRumus* of(QWidget* tableWindow) { return openOf<frmRumus>(tableWindow); }

    // 0 "Satu Step": Image1, 9390 twips high; 1 "Dua Step": Image2, 6210 twips high.
    void Option1_Click(int index);

    std::array<QRadioButton*, 2> Option1{};
    QLabel* Image1;
    QLabel* Image2;

  private:
    explicit frmRumus(QWidget* tableWindow);
};
