#include "lobby/Lobby.h"

#include "context/ClientContext.h"
#include "lobby/frmTables.h"

Lobby::Lobby(ClientContext& ctx) : QObject(ctx.helpers())
{
    setObjectName(QStringLiteral("Lobby"));
}

Lobby::~Lobby()
{
    // The window is a top-level window of its own; it must not outlive the context it serves.
    delete window.data();
}

Lobby& Lobby::of(ClientContext& ctx)
{
    if (Lobby* lobby = ctx.find<Lobby>())
        return *lobby;
    return *new Lobby(ctx);
}
