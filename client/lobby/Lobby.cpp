#include "lobby/Lobby.h"

#include "app/AppContext.h"
#include "lobby/frmTables.h"

Lobby::Lobby(AppContext& ctx) : QObject(&ctx)
{
    setObjectName(QStringLiteral("Lobby"));
}

Lobby::~Lobby()
{
    // The window is a top-level window of its own; it must not outlive the context it serves.
    delete window.data();
}

Lobby& Lobby::of(AppContext& ctx)
{
    if (Lobby* lobby = ctx.findChild<Lobby*>(QStringLiteral("Lobby"), Qt::FindDirectChildrenOnly))
        return *lobby;
    return *new Lobby(ctx);
}
