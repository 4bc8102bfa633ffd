#pragma once
// A tiny HTTP client for the real program's small GET endpoints: one request per connection,
// read until the server closes it.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace servertest {

struct Reply
{
    int status = 0; // 0: no answer
    QByteArray body;
};

// Sends the bytes on a fresh connection and reads until the server closes it.
inline Reply exchange(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(3000);
    QByteArray all;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        all += socket.readAll();
    all += socket.readAll();
    const qsizetype space = all.indexOf(' ');
    const qsizetype end = all.indexOf("\r\n\r\n");
    if (!all.startsWith("HTTP/1.1 ") || space < 0 || end < 0)
        return {};
    return {all.mid(space + 1, 3).toInt(), all.mid(end + 4)};
}

inline Reply get(quint16 port, const QByteArray& path)
{
    return exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n");
}

} // namespace servertest
