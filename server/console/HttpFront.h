#pragma once
// The console on Qt HTTP Server behind the Gate (console/Gate.h): every request goes to
// Console::handle.

#include "console/Console.h"
#include "console/Gate.h"

#include <QHostAddress>
#include <QHttpServer>

namespace console {

class HttpFront
{
  public:
    HttpFront(Console& console, const Limits& limits);
    // HTTPS with a PEM certificate and key; an error text when they cannot be read.
    std::optional<QString> useTls(const QString& certFile, const QString& keyFile);
    // Port 0 picks a free one; returns the port, 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);

    const Gate& gate() const { return *gate_; }

  private:
    Console& console_;
    QHttpServer server_;
    Gate* gate_; // the server's child once bound
};

// "ADDR:PORT" (or a port alone, on the loopback); nothing for a bad text.
std::optional<std::pair<QHostAddress, quint16>> parseAddress(const QString& text);

} // namespace console
