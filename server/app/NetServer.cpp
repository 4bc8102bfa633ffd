#include "app/NetServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <sodium.h>

namespace app {

namespace {

// A client that reads nothing cannot make the server hold more than this for it.
constexpr qint64 MaxPendingOutput = 1 << 20;

} // namespace

void UnbufferedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState,
                                     QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}

NetServer::NetServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &NetServer::onNewConnection);
}

NetServer::~NetServer()
{
    for (auto& [id, c] : connections_)
        delete c->socket;
}

bool NetServer::listen(const QHostAddress& address, quint16 port)
{
    return server_.listen(address, port);
}

void NetServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const game::SessionId id = nextId_++;
        auto c = std::make_unique<Connection>();
        c->socket = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onReadyRead(id); });
        // Queued: the game must not hear of a close while it is still handling that session.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { onDisconnected(id); },
            Qt::QueuedConnection);
        connections_.emplace(id, std::move(c));
        if (game_)
            game_->opened(id, socket->peerAddress().toString().toStdString());
    }
}

void NetServer::onReadyRead(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    Connection& c = *it->second;
    const QByteArray data = c.socket->readAll();
    if (c.closing)
        return;
    c.reader.append(data.constData(), static_cast<size_t>(data.size()));
    std::string text;
    for (;;) {
        const frame::Reader::Status status = c.reader.next(text);
        if (status == frame::Reader::Status::NeedMore)
            break;
        if (status == frame::Reader::Status::BadStream) {
            qInfo("session %llu sent a malformed frame: closed", static_cast<unsigned long long>(id));
            close(id);
            return;
        }
        pending_.emplace_back(id, std::move(text));
    }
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
    if (!game_)
        return;
    game_->beginBatch();
    for (auto& [id, text] : requests) {
        // A session closed meanwhile (a bad frame, a second login) asks nothing more.
        const auto it = connections_.find(id);
        if (it != connections_.end() && !it->second->closing)
            game_->received(id, text);
    }
    game_->endBatch();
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
    socket->write(f.data(), static_cast<qint64>(f.size()));
    if (socket->bytesToWrite() > MaxPendingOutput) {
        qInfo("session %llu does not read its answers: closed", static_cast<unsigned long long>(id));
        close(id);
    }
}

void NetServer::close(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second->closing)
        return;
    it->second->closing = true;
    it->second->socket->disconnectFromHost(); // after the pending answers are written
}

void NetServer::onDisconnected(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    it->second->socket->deleteLater();
    connections_.erase(it);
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
            it->second->socket->disconnect(this);
            it->second->socket->abort();
            it->second->socket->deleteLater();
            connections_.erase(it);
        }
    }
}

} // namespace app
