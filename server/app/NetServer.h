#pragma once
// The sockets of the game server: one QTcpServer accepting, the connections in one epoll set
// watched by one notifier of the event loop, a frame reader per connection. Texts go to the
// game; the game's answers come back as frames, written once per connection and turn.

#include "game/Game.h"
#include "proto/Frame.h"

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace app {

// Accepts connections and hands their descriptors on as they are: the connections' reads
// and writes go through NetServer's own epoll set, not through socket objects of the event
// loop, whose poll would look at every connection on each turn.
class UnbufferedTcpServer : public QTcpServer
{
  public:
    using QTcpServer::QTcpServer;

    // Connections from an address this refuses get `refusal` (a whole frame) and are closed at
    // once, before a session exists for them: a flood from an address that is turned away
    // costs little more than the accept.
    std::function<bool(const QHostAddress&)> refuse;
    std::string refusal;
    // Called, with accepting already paused, when a connection took one of the last free
    // descriptors. Accepting must pause before they run out: a failed accept is not reported
    // as an error here and would be retried on every turn of the event loop.
    std::function<void()> exhausted;
    // Takes each accepted descriptor (and closes it if it does not keep it).
    std::function<void(int descriptor, const QHostAddress& peer)> accepted;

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
    int total = 12000;         // connections at once; more are closed as soon as they are accepted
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
        int fd = -1; // -1 once the descriptor is closed
        QString address;
        frame::Reader reader;
        std::string out;      // frames not yet taken by the kernel
        size_t outHead = 0;   // bytes of out already sent
        bool closing = false; // closed by the game: no more requests, out goes first
        bool queued = false;  // in toFlush_
        bool later = false;   // in later_
        bool asked = false;   // a request of it was handled in this turn
        bool urgent = false;  // holds an answer to it (or to something outside requests): written first
        bool writeWatched = false;
        std::string lastWord;    // the command word of the last answer, for the log of a close
        std::string closeReason; // why the server closes it, logged when it ends
    };

    void onAccepted(int descriptor, const QHostAddress& peer);
    // Accepting failed for want of descriptors: paused until a connection ends (or a second
    // passes: descriptors may free elsewhere), instead of retrying on every loop turn.
    void onAcceptError(QAbstractSocket::SocketError error);
    void pauseForDescriptors();
    void pause(const char* why);
    void resumeAccepting();
    // Everything the epoll set reports ready: reads until the kernel has nothing more, the
    // requests of all of them as one batch, then one write per connection with answers.
    void onReady();
    // Reads what the kernel holds for a connection; false when the connection ended.
    bool readFrom(game::SessionId id, Connection& c);
    // Deciphers the next frames of a connection into pending_.
    void takeFrames(game::SessionId id, Connection& c);
    // Hands the requests that arrived in this turn to the game as one batch: one commit for
    // all of them.
    void handlePending();
    // The end of a turn: the requests, the writes, the closes.
    void finishTurn();
    // Closes a connection for why once its answers are written.
    void closeFor(game::SessionId id, Connection& c, std::string why);
    // Writes each queued connection's answers in one call, and finishes the closes. Writes to
    // connections that asked nothing in this turn (a notice to everyone online) go to later_.
    void flushQueued();
    // Writes a slice of later_: a notice to ten thousand players does not hold up the answers
    // of the next turns until every one of them is written.
    void flushLater();
    // False when the connection ended on a write error.
    bool flush(game::SessionId id, Connection& c);
    void watchWrites(game::SessionId id, Connection& c, bool on);
    void queueFlush(game::SessionId id, Connection& c);
    // Ends a connection for `why` (logged with the session): its descriptor is closed now, and
    // the game hears of it once the turn's requests are handled.
    void end(game::SessionId id, Connection& c, const std::string& why);
    // Tells the game of the connections that ended, and forgets them.
    void reapEnded();
    // Work outside onReady (an answer or close from a timer or another process, frames left for
    // later) gets done on the next pass of the event loop, once however much there is.
    void schedulePass();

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
    std::vector<game::SessionId> toFlush_;        // connections with answers to write
    std::deque<game::SessionId> later_;           // connections with only notices to write
    std::vector<game::SessionId> asked_;          // connections whose requests this turn handled
    std::vector<game::SessionId> ended_;          // closed, the game not yet told
    int epoll_ = -1;
    std::unique_ptr<QSocketNotifier> ready_;
    bool inTurn_ = false;        // inside a turn: its end writes what was delivered
    bool handling_ = false;      // the game is handling a turn's requests
    bool passScheduled_ = false; // a pass for work outside a turn is posted
};

} // namespace app
