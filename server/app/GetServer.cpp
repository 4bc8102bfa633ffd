/*
 * Accepts connections, collects each one's bytes in open_ until the empty line that ends the head,
 * writes one answer and disconnects. The path is accept, read, answer, finish, all on the thread
 * of the event loop. A socket leaves open_ only when it is destroyed, which its disconnection or
 * the timer brings about through deleteLater. The handler runs inside read, so a slow one holds up
 * the loop.
 */
#include "app/GetServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <string_view>

namespace app {

std::string httpResponse(std::string_view status, std::string_view type, const std::string& body,
                         std::string_view extra)
{
    std::string out = "HTTP/1.1 ";
    out += status;
    out += "\r\nContent-Type: ";
    out += type;
    out += "\r\nContent-Length: " + std::to_string(body.size());
    out += "\r\nCache-Control: no-store\r\nConnection: close\r\n";
    out += extra;
    out += "\r\n";
    out += body;
    return out;
}

std::string plainResponse(std::string_view status, const std::string& body, std::string_view extra)
{
    return httpResponse(status, "text/plain; charset=utf-8", body, extra);
}

GetServer::GetServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler))
{
    server_.setMaxPendingConnections(MaxConnections);
    connect(&server_, &QTcpServer::newConnection, this, &GetServer::accept);
}

GetServer::~GetServer()
{
    server_.close();
    // The sockets are children of this object; their destroyed signals must not reach open_.
    for (auto& [socket, head] : open_)
        socket->disconnect(this);
}

bool GetServer::listen(const QHostAddress& address, quint16 port)
{
    return server_.listen(address, port);
}

void GetServer::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (open_.size() >= static_cast<size_t>(MaxConnections)) {
            // A scraper never needs more: the game comes first.
            socket->abort();
            // Needed explicitly, as the connection that deletes a socket on disconnect is made
            // further down.
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        // One byte above the limit, so that a head that is too long can be told from one that just
        // fits.
        socket->setReadBufferSize(MaxRequestBytes + 1); // what a client sends waits in the kernel
        open_.emplace(socket, std::string());
        connect(socket, &QObject::destroyed, this, [this, socket] { open_.erase(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // However far it got, a connection ends after this long.
        QTimer::singleShot(IdleMilliseconds, socket, [socket] {
            // The socket is the timer's context object, so the timer does nothing once the socket
            // has been deleted.
            socket->abort();
            socket->deleteLater();
        });
    }
}

void GetServer::read(QTcpSocket* socket)
{
    const auto it = open_.find(socket);
    if (it == open_.end())
        return;
    std::string& head = it->second;
    // A length above the limit doubles as the mark of an answered connection.
    if (head.size() > static_cast<size_t>(MaxRequestBytes)) {
        socket->readAll(); // answered already: the rest is dropped
        return;
    }
    // Asks only for what is still missing to 4097 bytes: with 4000 held, at most 97 more are read.
    const QByteArray bytes = socket->read(MaxRequestBytes + 1 - static_cast<qint64>(head.size()));
    head.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    const size_t end = head.find("\r\n\r\n");
    // The four bytes of the empty line count too: an end at 4092 makes 4096 and is accepted, one
    // at 4093 is refused.
    if (end != std::string::npos && end + 4 <= static_cast<size_t>(MaxRequestBytes)) {
        finish(socket, answer(head.substr(0, end)));
        // Sets the answered mark, so a second request on the connection is dropped. The reference
        // is still valid even if finish disconnected the socket, since deleteLater erases the
        // entry only back in the event loop. The refusal below needs no mark, its head being over
        // the limit already.
        head.resize(MaxRequestBytes + 1);
    } else if (head.size() > static_cast<size_t>(MaxRequestBytes)) {
        finish(socket, plainResponse("431 Request Header Fields Too Large", "request too large\n"));
    }
}

void GetServer::finish(QTcpSocket* socket, const std::string& text)
{
    socket->write(text.data(), static_cast<qint64>(text.size()));
    socket->disconnectFromHost(); // after what was written has gone out
}

std::string GetServer::answer(const std::string& head) const
{
    const std::string_view all(head);
    const std::string_view line = all.substr(0, all.find("\r\n"));
    // For "GET /metrics?x=1 HTTP/1.1" the spaces are at 3 and 16, which gives the path "/metrics"
    // and the query "x=1". A missing first space carries over into second, so one test covers
    // both.
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || !line.substr(second + 1).starts_with("HTTP/1."))
        return plainResponse("400 Bad Request", "bad request\n");
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    if (method != "GET")
        return plainResponse("405 Method Not Allowed", "only GET\n", "Allow: GET\r\n");
    const size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    // The views point into head and are valid only during this call, so a handler must copy what
    // it wants to keep.
    return handler_ ? handler_(path, query) : plainResponse("404 Not Found", "not found\n");
}

} // namespace app
