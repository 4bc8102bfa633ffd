/*
 * Joins Qt's HTTP server to the console. A request accepted by the gate reaches the missing
 * handler, is converted to the console's own Request, answered by Console::handle and written back
 * with its status and headers. Call useTls before listen, since a connection accepted without a
 * configuration is served in plain HTTP.
 */
#include "console/HttpFront.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslKey>

namespace console {

namespace {

constexpr qsizetype MaxBody = 64 * 1024;

Request convert(const QHttpServerRequest& r)
{
    Request out;
    switch (r.method()) {
    case QHttpServerRequest::Method::Get:
        out.method = "GET";
        break;
    case QHttpServerRequest::Method::Post:
        out.method = "POST";
        break;
    default:
        // Methods other than GET and POST share one name, so a route for either of those two does
        // not match them.
        out.method = "OTHER";
    }
    out.path = r.url().path();
    out.query = r.query();
    out.body = r.body().left(MaxBody);
    out.cookie = r.value("Cookie");
    out.host = r.value("Host");
    out.peer = r.remoteAddress().toString();
    return out;
}

} // namespace

// The console is held by reference and must outlive this object. The gate is a child of server_
// from the start, so it is freed with it even when listen fails or is not called.
HttpFront::HttpFront(Console& console, const Limits& limits)
    : console_(console), gate_(new Gate(limits, &server_))
{
    // No routes of its own: every request reaches the console's dispatch.
    server_.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        const Response r = console_.handle(convert(request));
        QHttpServerResponse response(r.contentType, r.body,
                                     static_cast<QHttpServerResponse::StatusCode>(r.status));
        for (const auto& [name, value] : r.headers)
            response.addHeader(name, value);
        response.write(std::move(responder));
    });
}

std::optional<QString> HttpFront::useTls(const QString& certFile, const QString& keyFile)
{
    QFile cert(certFile);
    QFile key(keyFile);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return QString("cannot read %1 or %2").arg(certFile, keyFile);
    const QSslCertificate certificate(&cert, QSsl::Pem);
    // The key's algorithm is not known beforehand, so RSA is tried first and then EC. The first
    // attempt has read the file, hence the seek back to its start.
    QSslKey privateKey(&key, QSsl::Rsa, QSsl::Pem);
    if (privateKey.isNull()) {
        key.seek(0);
        privateKey = QSslKey(&key, QSsl::Ec, QSsl::Pem);
    }
    if (certificate.isNull() || privateKey.isNull())
        return QString("%1 or %2 is not a PEM certificate and key").arg(certFile, keyFile);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(privateKey);
    gate_->useTls(configuration);
    return std::nullopt;
}

quint16 HttpFront::listen(const QHostAddress& address, quint16 port)
{
    if (!gate_->listen(address, port))
        return 0;
    // Bound only once the gate listens; on a failure the server is left without it. The port is
    // asked of the gate because a requested 0 is replaced by the one the system picked.
    server_.bind(gate_);
    return gate_->serverPort();
}

std::optional<std::pair<QHostAddress, quint16>> parseAddress(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(':');
    const QString host = colon < 0 ? QString("127.0.0.1") : text.left(colon);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    QHostAddress address(host == "localhost" ? QString("127.0.0.1") : host);
    if (!ok || port > 65535 || address.isNull())
        return std::nullopt;
    return std::make_pair(address, static_cast<quint16>(port));
}

} // namespace console
