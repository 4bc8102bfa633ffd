#pragma once
// A TCP client socket with the states and events the connection code works with:
// connect, send, data arrival, close, error and a readable state. An error state stays
// until the socket is closed or connects again.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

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
    QByteArray readAll() { return socket_.readAll(); }
    // Counts connections: each close and each new connect starts the next one, so a reader
    // can tell that the connection it was taking data from is gone.
    quint64 session() const { return session_; }

  signals:
    void dataArrival();
    void closedByPeer();
    void errorOccurred(const QString& description);

  private:
    QTcpSocket socket_;
    bool error_ = false;
    bool closing_ = false; // our own close: no close event for it
    quint64 session_ = 0;
};

} // namespace platform
