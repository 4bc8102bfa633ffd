#pragma once
// A console request and its answer, free of the HTTP server so the pages can be tested
// without sockets.

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

#include <utility>
#include <vector>

namespace console {

struct Request
{
    QByteArray method; // "GET", "POST", ...
    QString path;
    QUrlQuery query;   // the address's query
    QByteArray body;   // a form, application/x-www-form-urlencoded
    QByteArray cookie; // the Cookie header
    QString peer;
    QByteArray host; // the Host header; empty where a test builds the request

    // A field of the posted form, decoded; empty when missing.
    QString field(const QString& name) const;
    bool hasField(const QString& name) const;
    // The value of a cookie; empty when missing.
    QByteArray cookieValue(const QByteArray& name) const;
};

struct Response
{
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;

    static Response redirect(const QString& to);
    QByteArray header(const QByteArray& name) const;
};

} // namespace console
