#pragma once
// The console's listening socket, in front of Qt HTTP Server (which reads a whole request,
// however large, before handing it over). Every connection is counted here first: at most
// Limits::connections at once and Limits::connectionsPerAddress from one address (more are
// closed as soon as they are accepted), none taking a descriptor of the game's reserve. Each
// byte a connection sends is counted by a RequestMeter before the HTTP server reads it: a
// request over a limit is answered with its error and the connection closed, one that takes
// longer than Limits::requestSeconds to arrive, or a connection idle longer than
// Limits::idleSeconds, is closed. The socket's read buffer holds no more than one request.

#include "console/Limits.h"

#include <QHash>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

namespace console {

class Gate : public QTcpServer
{
  public:
    explicit Gate(const Limits& limits, QObject* parent = nullptr);

    // HTTPS: each connection's handshake happens here, before the HTTP server sees it.
    void useTls(const QSslConfiguration& configuration) { tls_ = configuration; }
    int open() const { return open_; }
    // Connections closed at the accept because a cap was reached.
    int64_t turnedAway() const { return turnedAway_; }

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void guard(class QSslSocket* socket, const QHostAddress& peer);
    void closed(const QHostAddress& peer);

    Limits limits_;
    std::optional<QSslConfiguration> tls_;
    int open_ = 0;
    QHash<QHostAddress, int> perAddress_;
    int64_t turnedAway_ = 0;
};

} // namespace console
