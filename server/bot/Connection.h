#pragma once
// A client connection speaking real frames: texts in, texts out.

#include "proto/Frame.h"

#include <QObject>
#include <QTcpSocket>

#include <random>
#include <string>

namespace bot {

class Connection : public QObject
{
    Q_OBJECT
  public:
    explicit Connection(QObject* parent = nullptr);

    void open(const QString& host, quint16 port);
    bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // Enciphers and frames one text under a random key.
    void send(const std::string& text);
    // Bytes as they are, for tests of malformed input.
    void sendRaw(const QByteArray& bytes);
    void close();

  signals:
    void connected();
    void message(const std::string& text);
    void closed();

  private:
    QTcpSocket socket_;
    frame::Reader reader_;
    std::minstd_rand keys_;
};

// The command word of a server text, lower-cased: the prefix-routed words ("a", "b", "c", "d",
// "his") are recognised by their prefix, since their payload may hold ";" and ":".
std::string wordOf(const std::string& text);

} // namespace bot
