#include "console/Gate.h"

#include "console/RequestMeter.h"

#include <QSslSocket>
#include <QTimer>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace console {

namespace {

// Counts one connection's bytes and time. Its readyRead slot is connected before the HTTP
// server's, so it sees new bytes first (peeking, not reading) and can stop them from going on.
class ConnectionGuard : public QObject
{
  public:
    ConnectionGuard(QSslSocket* socket, const Limits& limits)
        : QObject(socket), socket_(socket), meter_(limits)
    {
        request_.setSingleShot(true);
        idle_.setSingleShot(true);
        request_.setInterval(limits.requestSeconds * 1000);
        idle_.setInterval(limits.idleSeconds * 1000);
        // Until the first request is whole, the request's time runs (a TLS handshake included).
        request_.start();
        connect(&request_, &QTimer::timeout, this, &ConnectionGuard::expire);
        connect(&idle_, &QTimer::timeout, this, &ConnectionGuard::expire);
        connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::arrived);
    }

  private:
    void arrived()
    {
        const bool wasInRequest = meter_.inRequest();
        const int64_t before = meter_.completed();
        const QByteArray fresh = socket_->peek(socket_->bytesAvailable());
        const RequestMeter::Verdict verdict = meter_.feed(std::string_view(fresh.constData(), fresh.size()));
        if (verdict != RequestMeter::Verdict::Fine) {
            refuse(verdict);
            return;
        }
        if (meter_.inRequest() && (!wasInRequest || meter_.completed() != before)) {
            idle_.stop();
            request_.start(); // a new request's time starts with its first byte
        }
        if (!meter_.inRequest() && meter_.completed() != before) {
            request_.stop();
            idle_.start();
        }
    }

    void refuse(RequestMeter::Verdict verdict)
    {
        // Nothing of this connection reaches the HTTP server any more: its slot, connected after
        // this one, is cut off before this signal reaches it, and the bytes are dropped.
        QObject::disconnect(socket_, &QIODevice::readyRead, nullptr, nullptr);
        socket_->skip(socket_->bytesAvailable());
        socket_->write(RequestMeter::refusal(verdict));
        socket_->flush();
        // The answer out, the sending side ends (a close with the client's bytes still unread
        // would reset the connection and could lose the answer); what the client sends on is
        // no longer read, and the connection ends soon whatever the client does.
        const auto finish = [this] {
            if (socket_->bytesToWrite() == 0 && socket_->socketDescriptor() >= 0)
                ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
        };
        connect(socket_, &QIODevice::bytesWritten, this, finish);
        finish();
        idle_.stop();
        request_.start(2000);
    }

    void expire()
    {
        // No answer: a client this slow or idle is not owed one.
        socket_->abort();
    }

    QSslSocket* socket_;
    RequestMeter meter_;
    QTimer request_;
    QTimer idle_;
};

bool intoReserve(qintptr descriptor, int reserved)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    return static_cast<rlim_t>(descriptor) + static_cast<rlim_t>(reserved) >= limit.rlim_cur;
}

} // namespace

Gate::Gate(const Limits& limits, QObject* parent) : QTcpServer(parent), limits_(limits) {}

void Gate::incomingConnection(qintptr descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    QHostAddress peer;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&address), &length) == 0)
        peer = QHostAddress(reinterpret_cast<const sockaddr*>(&address));
    if (open_ >= limits_.connections || perAddress_.value(peer) >= limits_.connectionsPerAddress ||
        intoReserve(descriptor, limits_.reservedDescriptors)) {
        ::close(static_cast<int>(descriptor));
        ++turnedAway_;
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(static_cast<int>(descriptor));
        delete socket;
        return;
    }
    ++open_;
    ++perAddress_[peer];
    connect(socket, &QObject::destroyed, this, [this, peer] { closed(peer); });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    guard(socket, peer);
}

void Gate::guard(QSslSocket* socket, const QHostAddress&)
{
    // Room for one whole request and a little: what a client sends beyond it waits in the kernel.
    socket->setReadBufferSize(limits_.headBytes + limits_.bodyBytes + 4096);
    new ConnectionGuard(socket, limits_);
    if (!tls_) {
        addPendingConnection(socket);
        return;
    }
    socket->setSslConfiguration(*tls_);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        addPendingConnection(socket);
        emit newConnection();
    });
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
    socket->startServerEncryption();
}

void Gate::closed(const QHostAddress& peer)
{
    --open_;
    const auto it = perAddress_.find(peer);
    if (it != perAddress_.end() && --it.value() <= 0)
        perAddress_.erase(it);
}

} // namespace console
