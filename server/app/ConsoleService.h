#pragma once
// The console inside the running server: applies what the console saved (the update notice),
// and serves the pages on the configured address, over HTTPS when a certificate is configured.
// It serves from a thread of its own, with its own event loop and database connection, so
// nothing it receives or computes (a password check, a slow or large request) delays the game;
// its calls on the game are queued to the game's thread (console/GameLink.h). A console that
// cannot listen is reported and leaves the game running.

#include "app/Options.h"
#include "game/Game.h"
#include "store/Db.h"

#include <QObject>
#include <QThread>

namespace app {

class ConsoleService
{
  public:
    ConsoleService(store::Db& db, game::Game& game, const Options& options);
    ~ConsoleService(); // stops the console's thread

  private:
    class Thread : public QThread
    {
      public:
        Thread(game::Game& game, QObject* home, const Options& options)
            : game_(game), home_(home), options_(options)
        {}

      protected:
        void run() override;

      private:
        game::Game& game_;
        QObject* home_;
        Options options_;
    };

    QObject home_; // on the game's thread: where the console's calls on the game run
    Thread thread_;
};

} // namespace app
