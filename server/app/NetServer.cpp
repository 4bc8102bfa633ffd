#include "app/NetServer.h"

#include "app/AppLog.h"

#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/epoll.h>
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
// Connections written per pass from the notices' queue (a few milliseconds of writes).
constexpr int LaterPerPass = 1024;
// Requests handled in one transaction before its answers are written (a few milliseconds).
constexpr size_t RequestsPerBatch = 64;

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
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const bool known =
        ::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&peer), &length) == 0;
    const QHostAddress address =
        known ? QHostAddress(reinterpret_cast<const sockaddr*>(&peer)) : QHostAddress();
    if (refuse && known && refuse(address)) {
        turnAway(static_cast<int>(descriptor));
        return;
    }
    if (accepted)
        accepted(static_cast<int>(descriptor), address);
    else
        ::close(static_cast<int>(descriptor));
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
    server_.accepted = [this](int descriptor, const QHostAddress& peer) { onAccepted(descriptor, peer); };
    connect(&server_, &QTcpServer::acceptError, this, &NetServer::onAcceptError);
    server_.exhausted = [this] { pauseForDescriptors(); };
    resumeTimer_.setSingleShot(true);
    connect(&resumeTimer_, &QTimer::timeout, this, &NetServer::resumeAccepting);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0)
        throw std::runtime_error(std::string("cannot watch connections: ") + std::strerror(errno));
    ready_ = std::make_unique<QSocketNotifier>(epoll_, QSocketNotifier::Read);
    connect(ready_.get(), &QSocketNotifier::activated, this, &NetServer::onReady);
}

NetServer::~NetServer()
{
    ready_.reset();
    for (auto& [id, c] : connections_)
        if (c->fd >= 0)
            ::close(c->fd);
    ::close(epoll_);
}

bool NetServer::listen(const QHostAddress& address, quint16 port)
{
    // Thousands of players may connect within a second (after a restart): the kernel keeps
    // that many waiting for the accept instead of dropping their first attempts.
    server_.setListenBacklogSize(std::clamp(limits_.total, 50, 4096));
    return server_.listen(address, port);
}

void NetServer::onAccepted(int descriptor, const QHostAddress& peer)
{
    acceptFailing_ = false;
    const QString address = peer.toString();
    const auto sameAddress = perAddress_.find(address);
    if (connections_.size() >= static_cast<size_t>(limits_.total) ||
        (sameAddress != perAddress_.end() && sameAddress->second >= limits_.perAddress)) {
        ::close(descriptor);
        return;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    const int one = 1;
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::close(descriptor);
        return;
    }
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const game::SessionId id = nextId_++;
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.u64 = id;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, descriptor, &watch) != 0) {
        ::close(descriptor);
        return;
    }
    ++perAddress_[address];
    auto c = std::make_unique<Connection>();
    c->fd = descriptor;
    c->address = address;
    connections_.emplace(id, std::move(c));
    if (game_)
        game_->opened(id, address.toStdString());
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

void NetServer::onReady()
{
    inTurn_ = true;
    epoll_event events[256];
    // A few rounds at most: the connections that are still ready after them come next turn.
    for (int round = 0; round < 4; ++round) {
        const int n = ::epoll_wait(epoll_, events, 256, 0);
        for (int i = 0; i < n; ++i) {
            const game::SessionId id = events[i].data.u64;
            const auto it = connections_.find(id);
            if (it == connections_.end() || it->second->fd < 0)
                continue;
            Connection& c = *it->second;
            if ((events[i].events & EPOLLOUT) && !flush(id, c))
                continue;
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                readFrom(id, c);
        }
        if (n < 256)
            break;
    }
    finishTurn();
    inTurn_ = false;
}

void NetServer::finishTurn()
{
    handlePending();
    // Telling the game of a close may bring answers to others, and a write may end a connection.
    for (int i = 0; i < 8 && (!toFlush_.empty() || !ended_.empty()); ++i) {
        flushQueued();
        reapEnded();
    }
    for (game::SessionId id : asked_) {
        const auto it = connections_.find(id);
        if (it != connections_.end())
            it->second->asked = false;
    }
    asked_.clear();
    flushLater();
    reapEnded();
    if (!toFlush_.empty() || !ended_.empty() || !later_.empty())
        schedulePass();
}

void NetServer::schedulePass()
{
    if (passScheduled_)
        return;
    passScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            passScheduled_ = false;
            const bool nested = inTurn_;
            inTurn_ = true;
            finishTurn();
            inTurn_ = nested;
        },
        Qt::QueuedConnection);
}

bool NetServer::readFrom(game::SessionId id, Connection& c)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            // After a close by the server what comes in is dropped unread.
            if (!c.closing) {
                if (c.reader.buffered() + static_cast<size_t>(got) > MaxUnreadInput) {
                    closeFor(id, c, "sends faster than it is answered");
                } else {
                    c.reader.append(buffer, static_cast<size_t>(got));
                }
            }
            if (static_cast<size_t>(got) < sizeof buffer)
                break; // the kernel held no more than this
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // What came before the end is still asked.
        if (!c.closing)
            takeFrames(id, c);
        if (got == 0)
            end(id, c, c.closing ? c.closeReason : std::string("peer closed"));
        else
            end(id, c, std::string("read error (") + std::strerror(errno) + ")");
        return false;
    }
    if (!c.closing)
        takeFrames(id, c);
    return c.fd >= 0;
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
            closeFor(id, c, "sent a malformed frame");
            return;
        }
        pending_.emplace_back(id, std::move(text));
    }
    if (c.reader.buffered() >= 3) // perhaps more complete frames: looked at on the next pass
        backlog_.insert(id);
}

void NetServer::handlePending()
{
    if (pending_.empty())
        return;
    auto requests = std::move(pending_);
    pending_.clear();
    // A turn's requests are handled a batch at a time, each batch committed and its answers
    // written before the next: the first answers of a wave of requests go out without waiting
    // for the whole wave, and the players' next requests no longer all come back together.
    for (size_t from = 0; game_ && from < requests.size(); from += RequestsPerBatch) {
        if (from > 0)
            flushQueued();
        handling_ = true;
        game_->beginBatch();
        for (size_t r = from; r < std::min(requests.size(), from + RequestsPerBatch); ++r) {
            const auto& [id, text] = requests[r];
            // A session closed meanwhile (a bad frame, a second login) asks nothing more.
            const auto it = connections_.find(id);
            if (it != connections_.end() && !it->second->closing) {
                if (!it->second->asked) {
                    it->second->asked = true;
                    asked_.push_back(id);
                }
                game_->received(id, text);
            }
        }
        game_->endBatch();
        handling_ = false;
    }
    const auto backlog = std::move(backlog_);
    backlog_.clear();
    for (game::SessionId id : backlog) {
        const auto it = connections_.find(id);
        if (it != connections_.end() && !it->second->closing && it->second->fd >= 0)
            takeFrames(id, *it->second);
    }
    if (!pending_.empty())
        schedulePass();
}

void NetServer::queueFlush(game::SessionId id, Connection& c)
{
    if (!c.queued) {
        c.queued = true;
        toFlush_.push_back(id);
    }
    if (!inTurn_)
        schedulePass();
}

void NetServer::flushQueued()
{
    auto queued = std::move(toFlush_);
    toFlush_.clear();
    for (game::SessionId id : queued) {
        const auto it = connections_.find(id);
        if (it == connections_.end())
            continue;
        Connection& c = *it->second;
        c.queued = false;
        if (!c.urgent && !c.closing) {
            if (!c.later) {
                c.later = true;
                later_.push_back(id);
            }
            continue;
        }
        if (c.fd >= 0 && !c.writeWatched)
            flush(id, c);
    }
}

void NetServer::flushLater()
{
    for (int n = 0; n < LaterPerPass && !later_.empty(); ++n) {
        const game::SessionId id = later_.front();
        later_.pop_front();
        const auto it = connections_.find(id);
        if (it == connections_.end())
            continue;
        Connection& c = *it->second;
        c.later = false; // perhaps written with an answer meanwhile: then nothing is left
        if (c.fd >= 0 && !c.writeWatched)
            flush(id, c);
    }
}

bool NetServer::flush(game::SessionId id, Connection& c)
{
    c.urgent = false;
    while (c.outHead < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.outHead, c.out.size() - c.outHead, MSG_NOSIGNAL);
        if (n > 0) {
            c.outHead += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watchWrites(id, c, true); // the rest once the client has read
            return true;
        }
        end(id, c, std::string("write error (") + std::strerror(errno) + ")");
        return false;
    }
    c.out.clear();
    c.outHead = 0;
    if (c.writeWatched)
        watchWrites(id, c, false);
    if (c.closing) {
        // What the client sent meanwhile is read and dropped first: closing with unread data
        // would reset the connection, which may discard the answers before the client reads them.
        char scratch[4096];
        for (int i = 0; i < 16 && ::recv(c.fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0; ++i) {
        }
        end(id, c, c.closeReason);
        return false;
    }
    return true;
}

void NetServer::watchWrites(game::SessionId id, Connection& c, bool on)
{
    epoll_event watch{};
    watch.events = on ? EPOLLIN | EPOLLOUT : EPOLLIN;
    watch.data.u64 = id;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &watch);
    c.writeWatched = on;
}

void NetServer::deliver(game::SessionId id, const std::string& text)
{
    const auto it = connections_.find(id);
    if (it == connections_.end() || it->second->closing || it->second->fd < 0)
        return;
    Connection& c = *it->second;
    const int key = static_cast<int>(randombytes_uniform(78)) + 1;
    const std::string f = frame::Encode(text, key);
    if (f.empty())
        return; // longer than a frame: the game never composes such a text
    c.out += f;
    // What goes out while a turn's requests are handled, to a session that asked nothing, is a
    // notice to many: written after the answers.
    if (!handling_ || c.asked)
        c.urgent = true;
    // Only the command word is kept for the log (a payload may be private).
    c.lastWord.assign(text, 0, std::min<size_t>(text.find(':'), 8));
    if (c.out.size() - c.outHead > MaxPendingOutput) {
        end(id, c, "does not read its answers");
        return;
    }
    queueFlush(id, c);
}

void NetServer::closeFor(game::SessionId id, Connection& c, std::string why)
{
    if (c.closing || c.fd < 0)
        return;
    c.closing = true;
    c.closeReason = std::move(why);
    queueFlush(id, c); // after the pending answers are written
}

void NetServer::close(game::SessionId id)
{
    const auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    Connection& c = *it->second;
    closeFor(id, c,
             c.lastWord.empty() ? std::string("closed by the game")
                                : "closed by the game after its answer \"" + c.lastWord + "\"");
}

void NetServer::end(game::SessionId id, Connection& c, const std::string& why)
{
    if (c.fd < 0)
        return;
    qCInfo(lcServerNet, "session %llu ended: %s", static_cast<unsigned long long>(id), why.c_str());
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    ::close(c.fd);
    c.fd = -1;
    c.out.clear();
    c.outHead = 0;
    ended_.push_back(id);
    if (!inTurn_)
        schedulePass();
}

void NetServer::reapEnded()
{
    if (ended_.empty())
        return;
    auto ended = std::move(ended_);
    ended_.clear();
    for (game::SessionId id : ended) {
        const auto it = connections_.find(id);
        if (it == connections_.end())
            continue;
        const auto count = perAddress_.find(it->second->address);
        if (count != perAddress_.end() && --count->second <= 0)
            perAddress_.erase(count);
        connections_.erase(it);
        if (game_)
            game_->closed(id);
    }
    resumeAccepting(); // a descriptor is free again
}

void NetServer::shutdown()
{
    server_.close();
    std::vector<game::SessionId> ids;
    for (const auto& [id, c] : connections_)
        ids.push_back(id);
    if (!ids.empty())
        qCInfo(lcServerNet, "%zu sessions ended: process shutdown", ids.size());
    for (game::SessionId id : ids) {
        if (game_)
            game_->closed(id);
        const auto it = connections_.find(id);
        if (it == connections_.end())
            continue;
        if (it->second->fd >= 0) {
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second->fd, nullptr);
            ::close(it->second->fd);
        }
        const auto count = perAddress_.find(it->second->address);
        if (count != perAddress_.end() && --count->second <= 0)
            perAddress_.erase(count);
        connections_.erase(it);
    }
    ended_.clear();
    toFlush_.clear();
    later_.clear();
    asked_.clear();
    pending_.clear();
    backlog_.clear();
}

} // namespace app
