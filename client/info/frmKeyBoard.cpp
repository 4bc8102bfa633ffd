/*
 * Shows two text columns side by side, names on the left and their keys on the right, in a window
 * beside or over the table window. The constructor builds both through one helper, and openWindow
 * reuses a window that is already open.
 */
#include "info/frmKeyBoard.h"

#include "info/InfoPlacement.h"
#include "info/InfoTexts.h"
#include "platform/FontMap.h"

#include <QLabel>

using InfoPlacement::px;

namespace {

const QSize WindowSize = InfoPlacement::pxSize(5550, 5820);

// The rectangle is in twips and is converted value by value. The parent owns the label.
QLabel* column(QWidget* parent, const char* name, QRect twips, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(platform::mappedFont(QStringLiteral("Tahoma"), 9.75));
    label->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    // The entries are kept with Windows line ends; a label breaks lines at LF alone.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label->setText(shown);
    return label;
}

} // namespace

frmKeyBoard::frmKeyBoard(QWidget* tableWindow) : InfoWindow(tableWindow, false)
{
    InfoPlacement::setUpWindow(*this, QStringLiteral("frmKeyBoard"), QStringLiteral("Keterangan Keyboard"),
                               WindowSize);
    Label1 = column(this, "Label1", QRect(120, 120, 1455, 5895), InfoTexts::keyboardNames());
    // This column starts at 1320, inside the first one's span of 120 to 1575; created later, it
    // lies on top there.
    Label2 = column(this, "Label2", QRect(1320, 120, 4455, 5895), InfoTexts::keyboardKeys());
}

frmKeyBoard* frmKeyBoard::openWindow(QWidget* tableWindow, int displayMode)
{
    // An open window keeps its place, whatever displayMode says now.
    if (frmKeyBoard* open = of(tableWindow)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new frmKeyBoard(tableWindow);
    const QRect owner = tableWindow ? tableWindow->frameGeometry() : QRect();
    window->showAt(InfoPlacement::besideOrCentred(displayMode, owner, WindowSize));
    return window;
}
