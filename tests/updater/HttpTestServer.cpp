/*
 * Collects the bytes of each connection until the request headers are complete, counts the
 * requested path and plays back the answer scripted for it. It has no thread of its own and works
 * through Qt signals, so a test must run the event loop for anything to be served. Answers have to
 * be registered before the request arrives.
 */
#include "HttpTestServer.h"

#include <QHostAddress>
#include <QList>

HttpTestServer::HttpTestServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
}

QString HttpTestServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

int HttpTestServer::totalRequests() const
{
    int total = 0;
    for (int n : requested_)
        total += n;
    return total;
}

void HttpTestServer::onConnection()
{
    // Several connections may be waiting when the signal comes, so the queue is emptied.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpTestServer::onData(QTcpSocket* socket)
{
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    // A request may arrive in pieces; its part stays in pending_ until the blank line is there.
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // This ends the life of the reference request, which must not be used below.
    pending_.remove(socket);
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    ++requested_[path];

    const Answer answer = answers_.value(path, Answer{404, "not found", Mode::Whole});
    if (answer.mode == Mode::Silent) {
        stalled_.append(socket);
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n" +
                      "Content-Type: application/octet-stream\r\n" +
                      "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n" +
                      "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.mode == Mode::Whole) {
        socket->write(answer.body);
        socket->disconnectFromHost();
        return;
    }
    // The header has already announced the full length, so the client can tell that half is
    // missing.
    socket->write(answer.body.left(answer.body.size() / 2));
    if (answer.mode == Mode::CutShort) {
        socket->disconnectFromHost();
        return;
    }
    socket->flush();
    stalled_.append(socket);
}
