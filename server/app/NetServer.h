#pragma once
// The sockets of the game server: one QTcpServer, one frame reader per connection, all on
// one event loop. Texts go to the game; the game's answers come back as frames.

#include "game/Game.h"
#include "proto/Frame.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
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

    // Connections from an address this refuses get `refusal` (a whole frame) and are closed at
    // once, before a socket object or a session exists for them: a flood from an address that
    // is turned away costs little more than the accept.
    std::function<bool(const QHostAddress&)> refuse;
    std::string refusal;
    // Called, with accepting already paused, when a connection took one of the last free
    // descriptors. Accepting must pause before they run out: a failed accept is not reported
    // as an error here and would be retried on every turn of the event loop.
    std::function<void()> exhausted;

    // Stops accepting until release(). pauseAccepting() alone only switches the listening
    // socket's notifier off: the accept loop that calls incomingConnection() goes on taking
    // what is queued until no descriptor is left, the reserved ones included. That loop looks
    // at the pending-connection cap before each accept, so a cap of zero ends it.
    void hold();
    void release();

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void turnAway(int descriptor);

    int pendingCap_ = 0; // the cap to go back to, while held
    bool held_ = false;
};

// Descriptors kept free for the rest of the server (database files, the console, the control
// socket): accepting pauses when a connection's descriptor reaches into them.
constexpr int ReservedDescriptors = 32;
// True while a new descriptor would still lie below the reserved ones.
bool descriptorsLeft();

// Caps on connections, so that idle or hostile ones cannot take every descriptor.
struct ConnectionLimits
{
    int total = 1000;          // connections at once; more are closed as soon as they are accepted
    int perAddress = 32;       // connections from one address at once
    int busyGuestSeconds = 10; // near the total cap, connections not logged in this long are closed
};

class NetServer : public QObject, public game::Transport
{
  public:
    explicit NetServer(QObject* parent = nullptr);
    ~NetServer() override;

    void setLimits(const ConnectionLimits& limits) { limits_ = limits; }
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
        QPointer<QTcpSocket> socket; // null once the socket object is gone
        QString address;
        frame::Reader reader;
        bool closing = false;
    };

    void onNewConnection();
    // Accepting failed for want of descriptors: paused until a connection ends (or a second
    // passes: descriptors may free elsewhere), instead of retrying on every loop turn.
    void onAcceptError(QAbstractSocket::SocketError error);
    void pauseForDescriptors();
    void pause(const char* why);
    void resumeAccepting();
    // Forgets a connection's socket and its place in the counts.
    void forget(game::SessionId id);
    void onReadyRead(game::SessionId id);
    // Deciphers the next frames of a connection into pending_.
    void takeFrames(game::SessionId id, Connection& c);
    void onDisconnected(game::SessionId id);
    // Hands the requests that arrived since the last turn of the event loop to the game as one
    // batch: one commit for all of them.
    void handlePending();

    UnbufferedTcpServer server_;
    ConnectionLimits limits_;
    std::unordered_map<QString, int> perAddress_;
    QTimer resumeTimer_;
    bool acceptPaused_ = false;
    bool acceptFailing_ = false;
    game::Game* game_ = nullptr;
    game::SessionId nextId_ = 1;
    std::unordered_map<game::SessionId, std::unique_ptr<Connection>> connections_;
    std::vector<std::pair<game::SessionId, std::string>> pending_;
    std::unordered_set<game::SessionId> backlog_; // connections with frames not yet deciphered
    bool handleScheduled_ = false;
};

} // namespace app
