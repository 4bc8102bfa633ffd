/*
 * Shows the announcement in a dialog of fixed layout and calls the board callback each time a text
 * is loaded and again when the window closes. openWindow is the entry: it reuses the dialog open
 * for the table window or builds one, then loads, places and focuses it. The caller's string is
 * both input and output, since the rewritten text goes back into it.
 */
#include "info/frmPengumuman.h"

#include "info/InfoPlacement.h"
#include "info/InfoTexts.h"
#include "platform/FontMap.h"
#include "proto/Text1252.h"
#include "render/ArtNames.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>

using InfoPlacement::px;

namespace {

// At 15 twips a pixel these are 482 x 282 and 454 x 209 pixels, which leaves 14 pixels on either
// side of the text and puts the button at 8 + 209 + 12 = 229.
const QSize WindowSize = InfoPlacement::pxSize(7230, 4230);
const QSize TextSize = InfoPlacement::pxSize(6810, 3135);

} // namespace

frmPengumuman::frmPengumuman(QWidget* tableWindow, std::function<void()> redrawBoard)
    : InfoWindow(tableWindow, true), redrawBoard_(std::move(redrawBoard))
{
    InfoPlacement::setUpWindow(*this, QStringLiteral("frmPengumuman"), QStringLiteral("Pengumuman"),
                               WindowSize);
    setWindowIcon(QIcon(QString::fromLatin1(art::Icon)));

    // The frame holds the text so that it can be neither focused nor selected.
    const int left = (WindowSize.width() - TextSize.width()) / 2;
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFlat(true);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { border: none; margin: 0; padding: 0; }"));
    Frame1->setGeometry(left, 8, TextSize.width(), TextSize.height());

    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(0, 0, TextSize.width(), TextSize.height());
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::NoTextInteraction);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setContextMenuPolicy(Qt::NoContextMenu);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9.75, true));
    QPalette looks = Text1->palette();
    const QColor face = palette().color(QPalette::Button);
    // Qt picks colours by the state of the window, so a group left out would lose the blue ink and
    // the face colour in that state.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        looks.setColor(group, QPalette::Text, QColor(0, 0, 255));
        looks.setColor(group, QPalette::Base, face);
    }
    Text1->setPalette(looks);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9));
    cmdOK->setGeometry((WindowSize.width() - 96) / 2, 8 + TextSize.height() + 12, 96, 30);
    cmdOK->setDefault(true);
    defaultButton = cmdOK;
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
}

frmPengumuman* frmPengumuman::openWindow(std::string& announcementText, QWidget* tableWindow,
                                         std::function<void()> redrawBoard)
{
    frmPengumuman* window = of(tableWindow);
    // With a window already open, the redrawBoard passed here is dropped and the callback from its
    // construction stays in use.
    if (!window)
        window = new frmPengumuman(tableWindow, std::move(redrawBoard));
    window->load(announcementText);
    window->showAt(InfoPlacement::centredOnScreen(tableWindow, WindowSize));
    window->cmdOK->setFocus();
    return window;
}

void frmPengumuman::load(std::string& announcementText)
{
    if (redrawBoard_)
        redrawBoard_();
    announcementText = InfoTexts::announcementShown(std::move(announcementText));
    Text1->setPlainText(fromWire(announcementText)); // server text, never markup
}

// OK calls close() and so ends here like the close box. The base handler runs first, so the
// callback sees the state it leaves.
void frmPengumuman::closeEvent(QCloseEvent* event)
{
    InfoWindow::closeEvent(event);
    if (redrawBoard_)
        redrawBoard_();
}
