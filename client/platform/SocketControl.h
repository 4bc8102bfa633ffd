#pragma once
// A TCP client socket with the states and events the connection code works with:
// connect, send, data arrival, close, error and a readable state. An error state stays
// until the socket is closed or connects again. A plain non-blocking socket watched by the
// event loop: the host name is looked up off the loop, each of its addresses is tried in turn,
// and what is sent goes out from the event loop in the order it was sent.

#include "platform/HostLookup.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class QSocketNotifier;

namespace platform {

class SocketControl : public QObject
{
    Q_OBJECT
  public:
    enum class State
    {
        Closed,
        Open,
        Listening,
        ConnectionPending,
        ResolvingHost,
        HostResolved,
        Connecting,
        Connected,
        Closing,
        Error
    };

    explicit SocketControl(QObject* parent = nullptr);
    ~SocketControl() override;

    State state() const;
    void connectTo(const QString& host, quint16 port);
    void close();
    // Sends the bytes as one piece; errors are ignored.
    void send(const QByteArray& data);
    // Everything that arrived and was not read yet (still there after the peer closed).
    QByteArray readAll();
    // Counts connections: each close and each new connect starts the next one, so a reader
    // can tell that the connection it was taking data from is gone.
    quint64 session() const { return session_; }

  signals:
    void dataArrival();
    void closedByPeer();
    void errorOccurred(const QString& description);

  private:
    void resolved(const std::vector<SocketAddress>& addresses, const QString& error);
    void tryNextAddress();
    void connectDone();
    void readable();
    void writable();
    bool writePending();
    void discardUnread();
    void dropSocket();
    void peerClosed();
    void fail(const QString& description);

    HostLookup lookup_;
    QTimer connectTimer_;
    std::vector<SocketAddress> addresses_;
    size_t nextAddress_ = 0;
    int fd_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    State state_ = State::Closed;
    QByteArray readBuffer_;
    QByteArray writeBuffer_;
    bool error_ = false;
    bool closing_ = false; // our own close: no close event for it
    quint64 session_ = 0;
};

} // namespace platform
