#include "platform/SocketControl.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int ConnectTimeoutMs = 30000; // for each address of the host

QString describe(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return QStringLiteral("Connection refused");
    case ETIMEDOUT:
        return QStringLiteral("Connection timed out");
    case ENETUNREACH:
        return QStringLiteral("Network unreachable");
    case EHOSTUNREACH:
        return QStringLiteral("Host unreachable");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool peerGone(int error)
{
    return error == ECONNRESET || error == EPIPE || error == ENOTCONN;
}

} // namespace

SocketControl::SocketControl(QObject* parent) : QObject(parent)
{
    connect(&lookup_, &HostLookup::ready, this, &SocketControl::resolved);
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(ConnectTimeoutMs);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        dropSocket();
        if (nextAddress_ < addresses_.size())
            tryNextAddress();
        else
            fail(describe(ETIMEDOUT));
    });
}

SocketControl::~SocketControl()
{
    // Going away is not the peer closing: no close event from here on.
    closing_ = true;
    lookup_.cancel();
    dropSocket();
}

SocketControl::State SocketControl::state() const
{
    return error_ ? State::Error : state_;
}

void SocketControl::connectTo(const QString& host, quint16 port)
{
    close();
    error_ = false;
    ++session_;
    state_ = State::ResolvingHost;
    lookup_.start(host, port);
}

void SocketControl::close()
{
    ++session_;
    closing_ = true;
    lookup_.cancel();
    connectTimer_.stop();
    // Whatever was sent last (a leave notice before the program ends) still goes out, as far
    // as the system takes it without waiting.
    if (state_ == State::Connected && writePending())
        discardUnread();
    dropSocket();
    addresses_.clear();
    readBuffer_.clear();
    writeBuffer_.clear();
    state_ = State::Closed;
    closing_ = false;
    error_ = false;
}

void SocketControl::send(const QByteArray& data)
{
    if (state_ != State::Connected || data.isEmpty())
        return;
    writeBuffer_.append(data);
    writeNotifier_->setEnabled(true);
}

QByteArray SocketControl::readAll()
{
    QByteArray out;
    out.swap(readBuffer_);
    return out;
}

void SocketControl::resolved(const std::vector<SocketAddress>& addresses, const QString& error)
{
    if (addresses.empty()) {
        fail(error);
        return;
    }
    addresses_ = addresses;
    nextAddress_ = 0;
    state_ = State::Connecting;
    tryNextAddress();
}

void SocketControl::tryNextAddress()
{
    int lastError = ECONNREFUSED;
    while (nextAddress_ < addresses_.size()) {
        const SocketAddress& a = addresses_[nextAddress_++];
        fd_ = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            lastError = errno;
            continue;
        }
        int rc;
        do {
            rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&a.address), a.length);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0 && errno != EINPROGRESS) {
            lastError = errno;
            dropSocket();
            continue;
        }
        readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        readNotifier_->setEnabled(false);
        connect(readNotifier_, &QSocketNotifier::activated, this, &SocketControl::readable);
        writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
        connect(writeNotifier_, &QSocketNotifier::activated, this, &SocketControl::writable);
        // Connected or not, the socket says so by becoming writable.
        connectTimer_.start();
        return;
    }
    fail(describe(lastError));
}

void SocketControl::connectDone()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error == EINPROGRESS || error == EALREADY)
        return; // not yet
    connectTimer_.stop();
    if (error != 0) {
        dropSocket();
        if (nextAddress_ < addresses_.size())
            tryNextAddress();
        else
            fail(describe(error));
        return;
    }
    addresses_.clear();
    state_ = State::Connected;
    readNotifier_->setEnabled(true);
    writeNotifier_->setEnabled(!writeBuffer_.isEmpty());
}

void SocketControl::readable()
{
    bool arrived = false;
    bool ended = false;
    int error = 0;
    char chunk[16384];
    // At most this much per round of the event loop: a peer that sends without pause must not
    // keep the windows from drawing. What is left is still there, and the notifier fires again.
    constexpr int MostChunks = 64;
    for (int chunks = 0;;) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            readBuffer_.append(chunk, n);
            arrived = true;
            if (++chunks == MostChunks)
                break;
            continue;
        }
        if (n == 0) {
            ended = true;
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = errno;
        }
        break;
    }
    // Data is announced on its own: the end (or a failure) that came behind it is taken up
    // on the next round of the event loop, when the socket still reads as ended. A handler
    // of the data that closes the connection in between then hears nothing of the peer's
    // close, as with data and close taken one at a time.
    if (arrived) {
        emit dataArrival();
        return;
    }
    if (ended || peerGone(error))
        peerClosed();
    else if (error != 0)
        fail(describe(error));
}

void SocketControl::writable()
{
    if (state_ == State::Connecting) {
        connectDone();
        return;
    }
    if (!writePending())
        return;
    if (writeNotifier_)
        writeNotifier_->setEnabled(!writeBuffer_.isEmpty());
}

// Writes what the system takes now; false when the connection is gone (and handled).
bool SocketControl::writePending()
{
    while (!writeBuffer_.isEmpty()) {
        const ssize_t n =
            ::send(fd_, writeBuffer_.constData(), static_cast<size_t>(writeBuffer_.size()), MSG_NOSIGNAL);
        if (n > 0) {
            writeBuffer_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        const int error = n < 0 ? errno : EPIPE;
        if (closing_)
            return false;
        if (peerGone(error))
            peerClosed();
        else
            fail(describe(error));
        return false;
    }
    return true;
}

// A close with unread data in the system's buffer sends a reset instead of an orderly end, and
// the peer may take it as a failure: what has arrived by now is read and dropped first.
void SocketControl::discardUnread()
{
    char chunk[16384];
    for (int chunks = 0; chunks < 256; ++chunks) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}

// The watchers may be the ones whose signal is running: they are put out now and go later.
void SocketControl::dropSocket()
{
    for (QSocketNotifier** n : {&readNotifier_, &writeNotifier_}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->disconnect(this);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// The peer closed the connection: what arrived stays readable.
void SocketControl::peerClosed()
{
    dropSocket();
    writeBuffer_.clear();
    state_ = State::Closed;
    if (!closing_)
        emit closedByPeer();
}

// The error stays until the next close or connect. A connection that was up is gone with it.
void SocketControl::fail(const QString& description)
{
    const bool wasConnected = state_ == State::Connected;
    connectTimer_.stop();
    dropSocket();
    addresses_.clear();
    writeBuffer_.clear();
    state_ = State::Closed;
    if (closing_)
        return;
    error_ = true;
    emit errorOccurred(description);
    if (wasConnected && !closing_)
        emit closedByPeer();
}

} // namespace platform
