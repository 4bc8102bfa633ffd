#pragma once
// The monitoring endpoint: a small HTTP/1.1 server on its own address answering GET /health
// and GET /metrics, one request per connection. It shares the game's event loop, so it is kept
// cheap and bounded: few connections at once, small requests, idle connections closed.

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <string>
#include <unordered_map>

class QTcpSocket;

namespace app {

class MetricsServer : public QObject
{
  public:
    static constexpr int MaxConnections = 8;
    static constexpr int MaxRequestBytes = 4096;
    static constexpr int IdleMilliseconds = 5000;

    struct Pages
    {
        std::function<bool()> healthy;        // the database answers
        std::function<std::string()> figures; // the exposition text
    };

    explicit MetricsServer(Pages pages, QObject* parent = nullptr);
    ~MetricsServer() override;

    // False when the address cannot be listened on (see errorString()).
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

    // The answer to one request's head (up to the empty line): status line, headers and body.
    std::string answer(const std::string& head) const;

  private:
    void accept();
    void read(QTcpSocket* socket);
    void finish(QTcpSocket* socket, const std::string& response);

    Pages pages_;
    QTcpServer server_;
    std::unordered_map<QTcpSocket*, std::string> open_; // connections and what they sent so far
};

} // namespace app
