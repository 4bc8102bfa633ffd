#pragma once
// The announcement window "Pengumuman": the announcement of the login answer, read-only, with
// "OK". Opened by its menu item and after every login; the table window is disabled while it
// is open and redrawn when it closes.

#include "info/InfoWindow.h"

#include <functional>
#include <string>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class frmPengumuman : public InfoWindow
{
    Q_OBJECT
  public:
    // Redraws the board, rewrites "Morvada" to "Kelvira" in the announcement (stored back),
    // shows it in a window centred on the screen. An open window shows the text again.
    static frmPengumuman* openWindow(std::string& announcementText, QWidget* tableWindow,
                                     std::function<void()> redrawBoard);
    static frmPengumuman* of(QWidget* tableWindow) { return openOf<frmPengumuman>(tableWindow); }

    QGroupBox* Frame1;
    QPlainTextEdit* Text1;
    QPushButton* cmdOK;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmPengumuman(QWidget* tableWindow, std::function<void()> redrawBoard);
    void load(std::string& announcementText);

    std::function<void()> redrawBoard_;
};
