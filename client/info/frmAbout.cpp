/*
 * Shows a fixed-size picture window with a clickable text link, a version text and an OK button.
 * openWindow raises the window that is already open for the table window, or else constructs,
 * places and shows a new one. A click on the link goes from the label through eventFilter to
 * Label1_Click, which hands the address to the replaceable openDocument function. The artwork is
 * loaded in the constructor and drawn again at each paint.
 */
#include "info/frmAbout.h"

#include "info/InfoPlacement.h"
#include "info/InfoTexts.h"
#include "platform/FontMap.h"
#include "render/ArtNames.h"
#include "startup/OpenDocument.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using InfoPlacement::px;

namespace {

const QSize WindowSize = InfoPlacement::pxSize(7005, 3195);

} // namespace

frmAbout::frmAbout(QWidget* tableWindow) : InfoWindow(tableWindow, true), openDocument(&Global::OpenDocument)
{
    InfoPlacement::setUpWindow(*this, QStringLiteral("frmAbout"), QStringLiteral("Tentang Kelvira"),
                               WindowSize);
    background_.load(QString::fromLatin1(art::About));
    const QFont terminal = platform::mappedFont(QStringLiteral("Terminal"), 9);

    Label1 = new QLabel(QString::fromLatin1(InfoTexts::WebPage), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(terminal);
    Label1->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 0, 255); background: transparent; }"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->move(px(4200), px(1080));
    Label1->adjustSize();
    // QLabel has no clicked signal, so the window watches the label's events itself and
    // eventFilter turns a left-button release into Label1_Click.
    Label1->installEventFilter(this);

    lblVers = new QLabel(this);
    lblVers->setObjectName(QStringLiteral("lblVers"));
    lblVers->setTextFormat(Qt::PlainText);
    lblVers->setFont(terminal);
    lblVers->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 0, 0); background: transparent; }"));
    lblVers->setText(QString::fromLatin1(InfoTexts::Version));
    lblVers->move(px(6120), px(2880));
    lblVers->adjustSize();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9));
    cmdOK->setGeometry(px(4200), px(1440), 96, 28);
    cmdOK->setDefault(true);
    defaultButton = cmdOK;
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
}

frmAbout* frmAbout::openWindow(QWidget* tableWindow)
{
    if (frmAbout* open = of(tableWindow)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new frmAbout(tableWindow);
    // Without a table window this stays a null rectangle and goes unused, because the placement is
    // then taken from the screen.
    const QRect owner = tableWindow ? tableWindow->frameGeometry() : QRect();
    window->showAt(tableWindow ? InfoPlacement::centredOver(owner, WindowSize)
                               : InfoPlacement::centredOnScreen(nullptr, WindowSize));
    window->cmdOK->setFocus();
    return window;
}

void frmAbout::Label1_Click()
{
    // Calling an empty std::function throws, so with no opener set a click on the link does
    // nothing.
    if (openDocument)
        openDocument(QString::fromLatin1(InfoTexts::WebPage));
}

void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The hint makes the stretched artwork interpolate between pixels instead of repeating or
    // dropping them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The artwork is drawn for a slightly smaller window: stretched over the whole of it.
    if (!background_.isNull())
        painter.drawImage(rect(), background_);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of this release here; other events and other buttons go on
    // to the base class's filter.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label1_Click();
        return true;
    }
    return InfoWindow::eventFilter(watched, event);
}
