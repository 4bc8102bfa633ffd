#pragma once
// The running server's local control socket: administration commands ask the server to tell
// a connected player something (a new balance, the bonus credit, a chat reply, the chat lock, a
// forced exit, the notice "m"), or to take the saved settings again ("settings"). One request per
// connection: words separated by tabs on one line (console/PushWords.h); the answer is one line,
// "sent", "offline" or "bad request". The socket is the owner's only.

#include "app/ControlLock.h"
#include "app/Options.h"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace game {
class Game;
}

namespace app {

// The socket's path: the configured one, else the database file's path with ".ctl".
QString controlPath(const Options& options);

class ControlServer : public QObject
{
  public:
    explicit ControlServer(game::Game& game, QObject* parent = nullptr);
    ~ControlServer() override;
    // Listens when no other live process holds the socket (a file left by one that is gone is
    // replaced); false when another holds it or it cannot be served.
    bool listen(const QString& path);
    // listen(), saying in the log who holds the socket, and while another process holds it,
    // trying again every retryMs to take it over when that process is gone.
    void serve(const QString& path, int retryMs = 1000);
    bool serving() const { return server_.isListening(); }
    QString errorString() const { return server_.errorString(); }
    // One request line without its line end; the answer without its line end.
    QString handle(const QString& line);
    // Run for the request "settings": the saved settings changed, the game takes them again.
    std::function<void()> reloadSettings;

  private:
    void onNewConnection();
    bool takeIfFree();

    game::Game& game_;
    QLocalServer server_;
    QString path_;
    std::unique_ptr<ControlLock> lock_;
    QTimer retry_;
};

enum class PushResult
{
    Sent,
    Offline,  // the player is not connected
    NoServer, // no server answers on the socket
};

// Asks the server behind path; words must not hold tabs or line ends (they become blanks).
PushResult push(const QString& path, QStringList words);

} // namespace app
