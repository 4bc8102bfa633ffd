#pragma once
// Asynchronous downloads of web addresses into memory, each under a key (the address unless
// one is given). Starting a key that is still running cancels that transfer first.

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class QNetworkReply;

class Downloader : public QObject
{
    Q_OBJECT

  public:
    // Status codes of Progress.
    static constexpr int StatusFailed = 0;
    static constexpr int StatusReceiving = 1;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    void Start(const QString& url,
               QNetworkRequest::CacheLoadControl cacheMode = QNetworkRequest::AlwaysNetwork,
               const QString& key = QString());

    // Drops every running transfer without raising any event.
    void CancelAll();

    bool IsActive(const QString& key) const { return ActiveKeys.contains(key); }

  signals:
    // On each progress report; a status of StatusFailed means the transfer failed.
    void Progress(const QString& url, const QString& key, qint64 bytesRead, qint64 bytesExpected,
                  int statusCode);
    // Once, when the whole body of a successful transfer has arrived.
    void Complete(const QString& url, const QByteArray& data, const QString& key);
    // Once, when the transfer ended in an error (network, HTTP status, or refused address).
    void Failed(const QString& url, const QString& key);

  private:
    void finished(const QString& url, const QString& key, QNetworkReply* reply);
    void drop(QNetworkReply* reply);

    QNetworkAccessManager manager_;
    QHash<QString, QNetworkReply*> ActiveKeys; // the transfers in progress, by key
};
