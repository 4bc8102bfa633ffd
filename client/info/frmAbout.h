#pragma once
// The about box "Tentang Kelvira": the logo artwork, a link to the product's web page, the
// version and "OK". The table window is disabled while it is open.

#include "info/InfoWindow.h"

#include <QImage>

#include <functional>

class QLabel;
class QPushButton;

class frmAbout : public InfoWindow
{
    Q_OBJECT
  public:
    // Centred over the table window. An open window is brought to the front.
    static frmAbout* openWindow(QWidget* tableWindow);
    static frmAbout* of(QWidget* tableWindow) { return openOf<frmAbout>(tableWindow); }

    // Opens the link's address with the default program.
    void Label1_Click();

    QLabel* Label1;  // the link
    QLabel* lblVers; // the version
    QPushButton* cmdOK;

    // How the link is opened (the default program; a test records it instead).
    std::function<void(const QString&)> openDocument;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit frmAbout(QWidget* tableWindow);

    QImage background_;
};
