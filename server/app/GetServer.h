#pragma once
// A small HTTP/1.1 server on its own address for pages anyone may read: GET only, one request
// per connection, few connections at once, small requests, every connection closed after a
// few seconds whatever it did. The pages themselves come from a handler.

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class QTcpSocket;

namespace app {

class GetServer : public QObject
{
  public:
    static constexpr int MaxConnections = 8;
    static constexpr int MaxRequestBytes = 4096;
    static constexpr int IdleMilliseconds = 5000;

    // The whole response to a GET of path (without the query) with its query (after '?').
    using Handler = std::function<std::string(std::string_view path, std::string_view query)>;

    explicit GetServer(Handler handler, QObject* parent = nullptr);
    ~GetServer() override;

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

    Handler handler_;
    QTcpServer server_;
    std::unordered_map<QTcpSocket*, std::string> open_; // connections and what they sent so far
};

// A response with the status line, the type and the body; extra headers end in "\r\n".
std::string httpResponse(std::string_view status, std::string_view type, const std::string& body,
                         std::string_view extra = {});
std::string plainResponse(std::string_view status, const std::string& body, std::string_view extra = {});

} // namespace app
