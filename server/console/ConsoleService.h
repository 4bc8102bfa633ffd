#pragma once
// The console inside the running server: applies what the console saved (the update notice),
// and serves the pages on the configured address, over HTTPS when a certificate is configured.
// A console that cannot listen is reported and leaves the game running.

#include "app/Options.h"
#include "console/Console.h"
#include "console/HttpFront.h"

namespace console {

class ConsoleService
{
  public:
    ConsoleService(store::Db& db, game::Game& game, const app::Options& options);

  private:
    Console console_;
    HttpFront front_;
};

} // namespace console
