#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for the updater tests.
// Each path has one scripted answer; every answer closes its connection.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class HttpTestServer : public QObject
{
    Q_OBJECT

  public:
    enum class Mode
    {
        Whole,    // status line, headers and the whole body
        Stall,    // headers and the first half of the body, then silence with the line kept open
        CutShort, // announces the whole body, sends half of it, then closes the connection
        Silent,   // reads the request and never answers
    };

    struct Answer
    {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
    };

    HttpTestServer();

    void serve(const QString& path, Answer answer) { answers_.insert(path, std::move(answer)); }
    QString url(const QString& path) const;
    int requests(const QString& path) const { return requested_.value(path); }
    int totalRequests() const;

  private:
    void onConnection();
    void onData(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QHash<QString, int> requested_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QPointer<QTcpSocket>> stalled_;
};
