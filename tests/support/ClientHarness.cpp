/*
 * Points the context at the fake server's port before any connection is made; connect() succeeds
 * only once both ends agree.
 */
#include "support/ClientHarness.h"

#include "net/Connection.h"

ClientHarness::ClientHarness()
{
    ctx.g.ServerHost = "127.0.0.1";
    ctx.g.ServerPort = server.port();
}

bool ClientHarness::connect()
{
    ctx.temp().connectToServer();
    return server.waitForClient() && waitFor([this] {
               return ctx.temp().Winsock1.state() == platform::SocketControl::State::Connected;
           });
}
