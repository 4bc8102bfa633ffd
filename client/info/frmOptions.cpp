/*
 * Lets the player pick one button in each of four groups and passes the picks to an OptionsHost.
 * openWindow builds the window, selects the buttons from the host's current choices and then shows
 * it. The index of a button in its array is the value stored in Options::Choices, so select and
 * chosen are mirror images. OK applies the choices and then writes them to the settings file,
 * while the other button just closes the window.
 */
#include "info/frmOptions.h"

#include "info/InfoPlacement.h"
#include "platform/FontMap.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QSize WindowSize = InfoPlacement::pxSize(4335, 4560);
constexpr int Margin = 8;
constexpr int FrameHeight = 58;
constexpr int FrameGap = 6;

// The arrays start out with null pointers, so addFrame must have filled them before this or check
// runs. The fallback is returned when no button of the group is on.
template <size_t N> int checkedIndex(const std::array<QRadioButton*, N>& buttons, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    return fallback;
}

// An index outside the group changes nothing. In a new window that leaves the group without a
// pick, and chosen then reports its fallback.
template <size_t N> void check(const std::array<QRadioButton*, N>& buttons, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < N)
        buttons[static_cast<size_t>(index)]->setChecked(true);
}

} // namespace

frmOptions::frmOptions(std::unique_ptr<OptionsHost> host, QWidget* tableWindow)
    : InfoWindow(tableWindow, true), host_(std::move(host))
{
    InfoPlacement::setUpWindow(*this, QStringLiteral("frmOptions"), QStringLiteral(" Pilihan"), WindowSize);

    int top = Margin;
    // Returns the top of the next frame and moves on by 58 + 6 = 64, so the four frames start at
    // 8, 72, 136 and 200. The order of the addFrame calls is therefore the order on the screen.
    auto next = [&top] {
        const int at = top;
        top += FrameHeight + FrameGap;
        return at;
    };
    // The order of the captions fixes the stored numbers: "Otomatis " is 0 and "Manual " is 1.
    // Reordering them would change the meaning of the values the host gives and of those written
    // to the file.
    fraChat = addFrame<2>("fraChat", "Tampilan chatting saat terima pesan", next(), Option2,
                          {"Otomatis ", "Manual "}, "Option2");
    fraGambar =
        addFrame<2>("fraGambar", "Tampilan gambar", next(), Option3, {"Standar", "Sport (Botak)"}, "Option3");
    fraMusik = addFrame<2>("fraMusik", "Saat kena barang", next(), Option5, {"Mainkan musik", "Tutup Musik"},
                           "Option5");
    fraKecepatan = addFrame<3>("fraKecepatan", "Kecepatan buka kartu", next(), OptFast,
                               {"Lambat", "Sedang", "Cepat"}, "OptFast");

    const QFont buttonFont = platform::mappedFont(QStringLiteral("Tahoma"), 9);
    auto addButton = [&](const char* name, const char* caption, int left) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(buttonFont);
        QPalette grey = button->palette();
        grey.setColor(QPalette::Button, QColor(224, 224, 224));
        button->setPalette(grey);
        button->setGeometry(left, WindowSize.height() - Margin - 28, 80, 28);
        return button;
    };
    // Positions count from the right edge: this button starts 2 * (80 + 8) = 176 pixels before it
    // and the next one 88, which leaves a gap of 8 between them and at the edge.
    cmdOK = addButton("cmdOK", "OK", WindowSize.width() - 2 * (80 + Margin));
    cmdBatal = addButton("cmdBatal", "Batal", WindowSize.width() - 80 - Margin);
    defaultButton = cmdOK;
    cancelButton = cmdBatal;
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdBatal, &QPushButton::clicked, this, &QWidget::close);
}

// Builds one frame with N radio buttons and stores their pointers in the caller's array. The
// widgets belong to their Qt parents, so the array does not own them. N comes from the array type,
// so a caption list that is too long does not compile.
template <size_t N>
QGroupBox* frmOptions::addFrame(const char* name, const char* caption, int top,
                                std::array<QRadioButton*, N>& buttons,
                                const std::array<const char*, N>& captions, const char* buttonName)
{
    auto* frame = new QGroupBox(QString::fromLatin1(caption), this);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9));
    frame->setGeometry(Margin, top, WindowSize.width() - 2 * Margin, FrameHeight);

    // The buttons sit in a borderless panel inside the frame; one group per frame.
    auto* panel = new QWidget(frame);
    panel->setGeometry(6, 22, frame->width() - 12, FrameHeight - 26);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    auto* group = new QButtonGroup(panel);
    const QFont font = platform::mappedFont(QStringLiteral("Tahoma"), 8.25, true);
    for (size_t i = 0; i < N; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(captions[i]), panel);
        button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(buttonName)).arg(i));
        button->setFont(font);
        // The group makes the buttons exclude one another, and the id equals the array index.
        // Object names follow the same number, such as "Option2_0" and "Option2_1".
        group->addButton(button, static_cast<int>(i));
        row->addWidget(button);
        buttons[i] = button;
    }
    row->addStretch();
    return frame;
}

frmOptions* frmOptions::openWindow(std::unique_ptr<OptionsHost> host, QWidget* tableWindow)
{
    // In this case the host passed in is not used and is destroyed on return; the open window
    // keeps its own host and the picks made so far.
    if (frmOptions* open = of(tableWindow)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new frmOptions(std::move(host), tableWindow);
    // The constructor checks no button, so this has to come before the window is shown.
    window->select(window->host_->currentChoices());
    const QRect owner = tableWindow ? tableWindow->frameGeometry() : QRect();
    window->showAt(tableWindow ? InfoPlacement::centredOver(owner, WindowSize)
                               : InfoPlacement::centredOnScreen(nullptr, WindowSize));
    return window;
}

frmOptions* frmOptions::of(QWidget* tableWindow)
{
    return openOf<frmOptions>(tableWindow);
}

// With "Manual ", "Standar", "Cepat" and "Tutup Musik" picked, the result is chat 1, pictures 0,
// speed 2 and music 1. A group without a pick gives 0, except the speed, which gives 1, "Sedang".
Options::Choices frmOptions::chosen() const
{
    Options::Choices c;
    c.chat = checkedIndex(Option2, 0);
    c.pictures = checkedIndex(Option3, 0);
    c.speed = checkedIndex(OptFast, 1);
    c.music = checkedIndex(Option5, 0);
    return c;
}

void frmOptions::select(const Options::Choices& choices)
{
    check(Option2, choices.chat);
    check(Option3, choices.pictures);
    check(OptFast, choices.speed);
    check(Option5, choices.music);
}

void frmOptions::cmdOK_Click()
{
    // The buttons are read once, so the host and the file get the same values.
    const Options::Choices choices = chosen();
    host_->applyChoices(choices);
    if (!Options::writeSettingsFile(host_->settingsPath(), choices))
        return; // the window stays open; what was applied stays in force
    close();
}
