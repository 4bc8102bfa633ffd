#include "console/HttpFront.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>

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
        out.method = "OTHER";
    }
    out.path = r.url().path();
    out.query = r.query();
    out.body = r.body().left(MaxBody);
    out.cookie = r.value("Cookie");
    out.peer = r.remoteAddress().toString();
    return out;
}

} // namespace

HttpFront::HttpFront(Console& console) : console_(console)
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

quint16 HttpFront::listen(const QHostAddress& address, quint16 port)
{
    return server_.listen(address, port);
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
