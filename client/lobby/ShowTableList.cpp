/*
 * Opens, raises and closes the single lobby window, with Lobby's window pointer telling whether
 * one is open. Opening disables the table window, and frmTables::closeEvent enables it again.
 */
#include "lobby/ShowTableList.h"

#include "context/ClientContext.h"
#include "lobby/Lobby.h"
#include "lobby/frmTables.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

namespace Global {

void ShowTableList(ClientContext& ctx)
{
    ShowTableList(ctx, ctx.g.RoomValue != 0 ? ctx.g.RoomValue : 500);
}

void ShowTableList(ClientContext& ctx, int roomValue)
{
    Lobby& links = Lobby::of(ctx);
    // An open lobby keeps its room: roomValue is dropped in this case.
    if (frmTables* open = links.window) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Must be set before frmTables is built, because its constructor picks the tab and requests
    // the list from RoomValue.
    ctx.g.RoomValue = roomValue;
    QWidget* table = ctx.tableWindow;
    if (table)
        table->setEnabled(false);

    // Not a child widget of the table window: disabling that would disable the lobby too. The
    // table window owns it as its transient parent instead.
    auto* window = new frmTables(ctx);
    if (table && table->isVisible()) {
        // winId() forces the native window into being; before that windowHandle() would be null
        // and no transient parent could be set ahead of show().
        window->winId();
        if (QWindow* own = window->windowHandle())
            own->setTransientParent(table->window()->windowHandle());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void closeTableList(ClientContext& ctx)
{
    if (frmTables* open = Lobby::of(ctx).window)
        open->close();
}

void setPlayMenuEnabled(ClientContext& ctx, bool enabled)
{
    QWidget* table = ctx.tableWindow;
    if (!table)
        return;
    const QString name = QStringLiteral("mnuPilihMeja");
    if (QMenu* menu = table->findChild<QMenu*>(name))
        menu->menuAction()->setEnabled(enabled);
    else if (QAction* action = table->findChild<QAction*>(name))
        action->setEnabled(enabled);
}

} // namespace Global
