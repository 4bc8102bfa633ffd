#include "app/NetServer.h"

#include "app/AppLog.h"

#include <QTcpSocket>

#include <fcntl.h>
#include <limits>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

// A client that reads nothing cannot make the server hold more than this for it.
constexpr qint64 MaxPendingOutput = 1 << 20;
// Frames deciphered per connection and turn of the event loop, and the bytes it may have
// waiting to be deciphered (a client waits for its answers: a few frames at most).
constexpr int MaxFramesPerTurn = 16;
constexpr size_t MaxUnreadInput = 256 * 1024;

} // namespace

namespace {

// The descriptor numbers from which on the reserve begins.
rlim_t reserveStart()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<rlim_t>::max();
    return limit.rlim_cur > ReservedDescriptors ? limit.rlim_cur - ReservedDescriptors : 0;
}

} // namespace

bool descriptorsLeft()
{
    // A new descriptor takes the lowest free number.
    const int probe = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (probe < 0)
        return false;
    ::close(probe);
    return static_cast<rlim_t>(probe) < reserveStart();
}

void UnbufferedTcpServer::incomingConnection(qintptr descriptor)
{
    if (static_cast<rlim_t>(descriptor) + 1 >= reserveStart()) {
        hold();
        if (exhausted)
            exhausted();
    }
    if (refuse) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            refuse(QHostAddress(reinterpret_cast<const sockaddr*>(&peer)))) {
            turnAway(static_cast<int>(descriptor));
            return;
        }
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                     QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}

void UnbufferedTcpServer::hold()
{
    if (!held_) {
        held_ = true;
        pendingCap_ = maxPendingConnections();
        setMaxPendingConnections(0);
    }
    pauseAccepting();
}

void UnbufferedTcpServer::release()
{
    if (held_) {
        held_ = false;
        setMaxPendingConnections(pendingCap_);
    }
    resumeAccepting();
}

void UnbufferedTcpServer::turnAway(int descriptor)
{
    // What the client sent already is read and dropped first: closing with unread data would
    // reset the connection, which may discard the answer before the client reads it.
    char scratch[4096];
    for (int i = 0; i < 16 && ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT) > 0; ++i) {
    }
    [[maybe_unused]] const ssize_t sent =
        ::send(descriptor, refusal.data(), refusal.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::close(descriptor);
}

NetServer::NetServer(QObject* parent) : QObject(parent)
{
    server_.refusal =
        frame::Encode(game::Game::addressRefusal(), static_cast<int>(randombytes_uniform(78)) + 1);
    server_.refuse = [this](const QHostAddress& address) {
        return game_ && game_->addressLocked(address.toString().toStdString());
    };
    connect(&server_, &QTcpServer::newConnection, this, &NetServer::onNewConnection);
    connect(&server_, &QTcpServer::acceptError, this, &NetServer::onAcceptError);
    server_.exhausted = [this] { pauseForDescriptors(); };
    resumeTimer_.setSingleShot(true);
    connect(&resumeTimer_, &QTimer::timeout, this, &NetServer::resumeAccepting);
}

NetServer::~NetServer()
{
    for (auto& [id, c] : connections_)
        delete c->socket.data();
}

bool NetServer::listen(const QHostAddress& address, quint16 port)
{
    return server_.listen(address, port);
}

void NetServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        acceptFailing_ = false;
        const QString address = socket->peerAddress().toString();
        const auto sameAddress = perAddress_.find(address);
        if (connections_.size() >= static_cast<size_t>(limits_.total) ||
            (sameAddress != perAddress_.end() && sameAddress->second >= limits_.perAddress)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++perAddress_[address];
        const game::SessionId id = nextId_++;
        auto c = std::make_unique<Connection>();
        c->socket = socket;
        c->address = address;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onReadyRead(id); });
        // Queued: the game must not hear of a close while it is still handling that session.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { onDisconnected(id); },
            Qt::QueuedConnection);
        connections_.emplace(id, std::move(c));
        if (game_)
            game_->opened(id, address.toStdString());
    }
    // Taking a pending connection switches the listening socket's notifier back on: a pause
    // made while these were accepted must be made again.
    if (acceptPaused_)
        server_.pauseAccepting();
    // Near the cap, connections that have not logged in get less time to do so.
    if (game_ && connections_.size() * 10 >= static_cast<size_t>(limits_.total) * 9)
        game_->closeGuests(limits_.busyGuestSeconds);
}

void NetServer::onAcceptError(QAbstractSocket::SocketError error)
{
    pause(qPrintable(server_.errorString()));
    if (error == QAbstractSocket::SocketResourceError && game_)
        game_->closeGuests(limits_.busyGuestSeconds);
}

void NetServer::pauseForDescriptors()
{
    pause("descriptors running out");
    if (game_)
        game_->closeGuests(limits_.busyGuestSeconds);
}

void NetServer::pause(const char* why)
{
    server_.hold();
    if (!acceptFailing_)
        qCWarning(lcServerNet, "cannot accept connections (%s): paused until a connection ends", why);
    acceptFailing_ = true; // said once until a connection is accepted again
    acceptPaused_ = true;
    resumeTimer_.start(1000);
}

void NetServer::resumeAccepting()
{
    if (!acceptPaused_)
        return;
    if (!descriptorsLeft()) {
        resumeTimer_.start(1000); // still none: a listening socket that cannot accept would spin
        return;
    }
    acceptPaused_ = false;
    resumeTimer_.stop();
    server_.release(); // running out again pauses again
}

void NetServer::forget(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    const auto count = perAddress_.find(it->second->address);
    if (count != perAddress_.end() && --count->second <= 0)
        perAddress_.erase(count);
    if (it->second->socket)
        it->second->socket->deleteLater();
    connections_.erase(it);
}

void NetServer::onReadyRead(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    Connection& c = *it->second;
    if (!c.socket)
        return;
    const QByteArray data = c.socket->readAll();
    if (c.closing)
        return;
    if (c.reader.buffered() + static_cast<size_t>(data.size()) > MaxUnreadInput) {
        qCInfo(lcServerNet, "session %llu sends faster than it is answered: closed",
               static_cast<unsigned long long>(id));
        close(id);
        return;
    }
    c.reader.append(data.constData(), static_cast<size_t>(data.size()));
    takeFrames(id, c);
}

void NetServer::takeFrames(game::SessionId id, Connection& c)
{
    // A few frames per turn of the event loop: a connection that writes a thousand at once
    // does not hold up the others, and what follows a request that ends the connection (a
    // refused login) is never even deciphered.
    std::string text;
    for (int n = 0; n < MaxFramesPerTurn; ++n) {
        const frame::Reader::Status status = c.reader.next(text);
        if (status == frame::Reader::Status::NeedMore)
            break;
        if (status == frame::Reader::Status::BadStream) {
            qCInfo(lcServerNet, "session %llu sent a malformed frame: closed",
                   static_cast<unsigned long long>(id));
            close(id);
            return;
        }
        pending_.emplace_back(id, std::move(text));
    }
    if (c.reader.buffered() >= 3) // perhaps more complete frames: looked at on the next turn
        backlog_.insert(id);
    if (!pending_.empty() && !handleScheduled_) {
        handleScheduled_ = true;
        QTimer::singleShot(0, this, &NetServer::handlePending);
    }
}

void NetServer::handlePending()
{
    handleScheduled_ = false;
    auto requests = std::move(pending_);
    pending_.clear();
    if (game_) {
        game_->beginBatch();
        for (auto& [id, text] : requests) {
            // A session closed meanwhile (a bad frame, a second login) asks nothing more.
            const auto it = connections_.find(id);
            if (it != connections_.end() && !it->second->closing)
                game_->received(id, text);
        }
        game_->endBatch();
    }
    const auto backlog = std::move(backlog_);
    backlog_.clear();
    for (game::SessionId id : backlog) {
        const auto it = connections_.find(id);
        if (it != connections_.end() && !it->second->closing)
            takeFrames(id, *it->second);
    }
}

void NetServer::deliver(game::SessionId id, const std::string& text)
{
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second->closing)
        return;
    const int key = static_cast<int>(randombytes_uniform(78)) + 1;
    const std::string f = frame::Encode(text, key);
    if (f.empty())
        return; // longer than a frame: the game never composes such a text
    QTcpSocket* socket = it->second->socket;
    if (!socket)
        return;
    socket->write(f.data(), static_cast<qint64>(f.size()));
    if (socket->bytesToWrite() > MaxPendingOutput) {
        qCInfo(lcServerNet, "session %llu does not read its answers: closed",
               static_cast<unsigned long long>(id));
        close(id);
    }
}

void NetServer::close(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second->closing)
        return;
    it->second->closing = true;
    if (it->second->socket)
        it->second->socket->disconnectFromHost(); // after the pending answers are written
}

void NetServer::onDisconnected(game::SessionId id)
{
    if (!connections_.count(id))
        return;
    forget(id);
    // A descriptor is free again once the socket is deleted, later in this turn.
    QMetaObject::invokeMethod(this, &NetServer::resumeAccepting, Qt::QueuedConnection);
    if (game_)
        game_->closed(id);
}

void NetServer::shutdown()
{
    server_.close();
    std::vector<game::SessionId> ids;
    for (const auto& [id, c] : connections_)
        ids.push_back(id);
    for (game::SessionId id : ids) {
        if (game_)
            game_->closed(id);
        auto it = connections_.find(id);
        if (it != connections_.end()) {
            if (QTcpSocket* socket = it->second->socket) {
                socket->disconnect(this);
                socket->abort();
            }
            forget(id);
        }
    }
}

} // namespace app
