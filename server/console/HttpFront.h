#pragma once
// The console on Qt HTTP Server: every request goes to Console::handle.

#include "console/Console.h"

#include <QHostAddress>
#include <QHttpServer>

namespace console {

class HttpFront
{
  public:
    explicit HttpFront(Console& console);
    // HTTPS with a PEM certificate and key; an error text when they cannot be read.
    std::optional<QString> useTls(const QString& certFile, const QString& keyFile);
    // Port 0 picks a free one; returns the port, 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);

  private:
    Console& console_;
    QHttpServer server_;
};

// "ADDR:PORT" (or a port alone, on the loopback); nothing for a bad text.
std::optional<std::pair<QHostAddress, quint16>> parseAddress(const QString& text);

} // namespace console
