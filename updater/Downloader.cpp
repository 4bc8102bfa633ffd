/*
 * Runs web downloads side by side and reports each one through signals. Start records the reply in
 * ActiveKeys and connects it. A transfer then leaves the map either through finished, which emits
 * Complete or Failed, or through drop, which stays silent.
 */
#include "Downloader.h"

#include <QNetworkReply>
#include <QUrl>
#include <QVariant>

namespace {

// The HTTP status, or 0 when the reply carries none (yet).
int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool failed(const QNetworkReply* reply)
{
    const int status = httpStatus(reply);
    // A status of 0, meaning none received yet, does not count as failure. A redirect status left
    // on the final reply does, since its body is not the requested file.
    return reply->error() != QNetworkReply::NoError || status >= 300;
}

} // namespace

Downloader::Downloader(QObject* parent) : QObject(parent) {}

Downloader::~Downloader()
{
    CancelAll();
}

void Downloader::Start(const QString& url, QNetworkRequest::CacheLoadControl cacheMode, const QString& key)
{
    const QString k = key.isEmpty() ? url : key;
    if (QNetworkReply* running = ActiveKeys.take(k))
        drop(running);

    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheMode);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager_.get(request);
    ActiveKeys.insert(k, reply);

    connect(reply, &QNetworkReply::downloadProgress, this, [this, url, k, reply](qint64 got, qint64 total) {
        emit Progress(url, k, got, total, failed(reply) ? StatusFailed : StatusReceiving);
    });
    connect(reply, &QNetworkReply::finished, this, [this, url, k, reply] { finished(url, k, reply); });
}

void Downloader::CancelAll()
{
    const auto replies = ActiveKeys.values();
    ActiveKeys.clear();
    for (QNetworkReply* reply : replies)
        drop(reply);
}

void Downloader::finished(const QString& url, const QString& key, QNetworkReply* reply)
{
    // The entry goes before any signal is emitted, so a slot may start the same key again at once.
    if (ActiveKeys.value(key) == reply)
        ActiveKeys.remove(key);
    reply->deleteLater();
    reply->disconnect(this);
    if (failed(reply)) {
        emit Failed(url, key);
        return;
    }
    emit Complete(url, reply->readAll(), key);
}

void Downloader::drop(QNetworkReply* reply)
{
    // abort emits finished itself, so the connections must be cut first or a cancelled transfer
    // would be reported as Failed.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
