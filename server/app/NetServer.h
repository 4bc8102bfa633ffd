#pragma once
// The sockets of the game server: one QTcpServer, one frame reader per connection, all on
// one event loop. Texts go to the game; the game's answers come back as frames.

#include "game/Game.h"
#include "net/Frame.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QTcpSocket;

namespace app {

// Accepts connections as unbuffered sockets: an answer goes to the kernel at once instead of
// through Qt's write buffer, whose write notifier would be switched on and off for every
// answer (each switch a search through every socket of the event loop).
class UnbufferedTcpServer : public QTcpServer
{
  public:
    using QTcpServer::QTcpServer;

  protected:
    void incomingConnection(qintptr descriptor) override;
};

class NetServer : public QObject, public game::Transport
{
  public:
    explicit NetServer(QObject* parent = nullptr);
    ~NetServer() override;

    void setGame(game::Game* game) { game_ = game; }
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

    // Stops accepting, ends every session as a dropped connection would, and closes them.
    void shutdown();

    void deliver(game::SessionId session, const std::string& text) override;
    void close(game::SessionId session) override;

  private:
    struct Connection
    {
        QTcpSocket* socket = nullptr;
        frame::Reader reader;
        bool closing = false;
    };

    void onNewConnection();
    void onReadyRead(game::SessionId id);
    // Deciphers the next frames of a connection into pending_.
    void takeFrames(game::SessionId id, Connection& c);
    void onDisconnected(game::SessionId id);
    // Hands the requests that arrived since the last turn of the event loop to the game as one
    // batch: one commit for all of them.
    void handlePending();

    UnbufferedTcpServer server_;
    game::Game* game_ = nullptr;
    game::SessionId nextId_ = 1;
    std::unordered_map<game::SessionId, std::unique_ptr<Connection>> connections_;
    std::vector<std::pair<game::SessionId, std::string>> pending_;
    std::unordered_set<game::SessionId> backlog_; // connections with frames not yet deciphered
    bool handleScheduled_ = false;
};

} // namespace app
