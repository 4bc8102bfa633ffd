#pragma once
// The options window " Pilihan": chat display, card pictures, music on a special hand and the
// card-opening speed. "OK" puts the choices into force and writes the settings file; a file
// that cannot be written keeps the window open, with the choices already in force.

#include "info/InfoWindow.h"
#include "info/OptionsFile.h"
#include "info/OptionsHost.h"

#include <array>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

class frmOptions : public InfoWindow
{
    Q_OBJECT
  public:
    // Disables the table window and shows the window centred over it, its buttons selected
    // from the host's current choices; an open window is brought to the front instead.
    static frmOptions* openWindow(std::unique_ptr<OptionsHost> host, QWidget* tableWindow);
    // The open window of the table window, if any.
    static frmOptions* of(QWidget* tableWindow);

    Options::Choices chosen() const;
    void select(const Options::Choices& choices);

    void cmdOK_Click();

    QGroupBox* fraChat;
    QGroupBox* fraGambar;
    QGroupBox* fraMusik;
    QGroupBox* fraKecepatan;
    std::array<QRadioButton*, 2> Option2{}; // chat: Otomatis, Manual
    std::array<QRadioButton*, 2> Option3{}; // pictures: Standar, Sport (Botak)
    std::array<QRadioButton*, 2> Option5{}; // music: Mainkan musik, Tutup Musik
    std::array<QRadioButton*, 3> OptFast{}; // speed: Lambat, Sedang, Cepat
    QPushButton* cmdOK;
    QPushButton* cmdBatal;

  private:
    frmOptions(std::unique_ptr<OptionsHost> host, QWidget* tableWindow);
    template <size_t N>
    QGroupBox* addFrame(const char* name, const char* caption, int top, std::array<QRadioButton*, N>& buttons,
                        const std::array<const char*, N>& captions, const char* buttonName);

    std::unique_ptr<OptionsHost> host_;
};
