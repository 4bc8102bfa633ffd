#pragma once
// A scripted game server for client tests: a QTcpServer on 127.0.0.1 (port 0) speaking real
// frames with the real key material. A test says what it expects the client to send and
// what to answer.

#include "proto/Frame.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class FakeServer : public QObject
{
    Q_OBJECT
  public:
    FakeServer();
    quint16 port() const { return server_.serverPort(); }

    bool waitForClient(int ms = 5000);
    bool hasClient() const { return client_ != nullptr; }

    // The next text the client sent (waits for it); empty on time-out.
    std::string nextReceived(int ms = 5000);
    // True when the next text the client sends equals text.
    bool expect(const std::string& text, int ms = 5000);
    // Waits up to ms and returns the texts that arrived in that time (for "nothing more came").
    std::vector<std::string> drain(int ms);

    // Answers automatically: whenever the client sends a text starting with request, the
    // answers are sent in order.
    void respond(const std::string& requestPrefix, std::vector<std::string> answers);

    // Sends one framed text (a random key 1..78 unless given).
    void send(const std::string& text, int key = -1);
    void sendRaw(const QByteArray& bytes);
    void disconnectClient();

    // Every text received so far, in order.
    const std::vector<std::string>& received() const { return all_; }
    int framesReceived() const { return static_cast<int>(all_.size()); }

  private:
    void onReadyRead();

    struct Rule
    {
        std::string prefix;
        std::vector<std::string> answers;
    };

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    frame::Reader reader_;
    std::deque<std::string> pending_;
    std::vector<std::string> all_;
    std::vector<Rule> rules_;
};
