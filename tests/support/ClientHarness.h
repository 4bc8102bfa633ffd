#pragma once
// A fresh application context wired to a FakeServer, with message boxes recorded instead of
// shown and the program's end recorded instead of quitting.

#include "support/ContextHarness.h"
#include "support/FakeServer.h"

class ClientHarness : public ContextHarness
{
  public:
    ClientHarness();

    FakeServer server;

    // Connects the client's socket to the fake server and waits until both ends stand.
    bool connect();
};
