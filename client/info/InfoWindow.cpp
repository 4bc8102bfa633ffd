/*
 * Gives dialogs a shared way to open, answer Enter and Esc, and close. showAt may disable the
 * table window, and closeEvent undoes that, so the two must stay paired.
 */
#include "info/InfoWindow.h"

#include "info/InfoPlacement.h"
#include "platform/DialogKeys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

InfoWindow::InfoWindow(QWidget* tableWindow, bool disablesTable)
    : QWidget(tableWindow, InfoPlacement::DialogFlags), table_(tableWindow), disablesTable_(disablesTable)
{
    platform::useDialogKeys(*this);
}

void InfoWindow::showAt(QPoint pos)
{
    // The guarded pointer turns null if the table window is deleted first.
    if (disablesTable_ && table_)
        table_->setEnabled(false);
    // A window owned by the table window is disabled with it; this one stays usable.
    setEnabled(true);
    move(pos);
    show();
    raise();
    activateWindow();
}

void InfoWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A missing or disabled button lets the key pass on to QWidget.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton && defaultButton->isEnabled()) {
        defaultButton->click();
        return;
    }
    if (key == Qt::Key_Escape && cancelButton && cancelButton->isEnabled()) {
        cancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InfoWindow::closeEvent(QCloseEvent* event)
{
    if (disablesTable_ && table_) {
        // Enabling comes first because a disabled window cannot take the focus.
        table_->setEnabled(true);
        table_->activateWindow();
        table_->setFocus();
    }
    QWidget::closeEvent(event);
}
