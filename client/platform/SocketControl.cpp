#include "platform/SocketControl.h"

namespace platform {

SocketControl::SocketControl(QObject* parent) : QObject(parent)
{
    connect(&socket_, &QTcpSocket::readyRead, this, &SocketControl::dataArrival);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            emit closedByPeer();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing is a close event, not an error.
        if (e == QAbstractSocket::RemoteHostClosedError || closing_)
            return;
        error_ = true;
        emit errorOccurred(socket_.errorString());
    });
}

SocketControl::~SocketControl()
{
    // Going away is not the peer closing: no close event from here on.
    closing_ = true;
    socket_.abort();
}

SocketControl::State SocketControl::state() const
{
    if (error_)
        return State::Error;
    switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState:
        return State::Closed;
    case QAbstractSocket::HostLookupState:
        return State::ResolvingHost;
    case QAbstractSocket::ConnectingState:
        return State::Connecting;
    case QAbstractSocket::ConnectedState:
        return State::Connected;
    case QAbstractSocket::BoundState:
        return State::Open;
    case QAbstractSocket::ListeningState:
        return State::Listening;
    case QAbstractSocket::ClosingState:
        return State::Closing;
    }
    return State::Closed;
}

void SocketControl::connectTo(const QString& host, quint16 port)
{
    close();
    error_ = false;
    ++session_;
    socket_.connectToHost(host, port);
}

void SocketControl::close()
{
    ++session_;
    closing_ = true;
    // Whatever was sent last (a leave notice before the program ends) still goes out.
    socket_.flush();
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.abort();
    closing_ = false;
    error_ = false;
}

void SocketControl::send(const QByteArray& data)
{
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.write(data);
}

} // namespace platform
