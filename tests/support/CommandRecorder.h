#pragma once
// Records the commands a client context sends, with no socket: the context's command sink.
// A test says what to answer, as with the fake server; answers reach the context's dispatch
// from the event loop, in order, as if they had come over the connection.

#include "net/CommandSink.h"

#include <QObject>

#include <deque>
#include <string>
#include <vector>

class ConnectionContext;

class CommandRecorder : public QObject, public CommandSink
{
  public:
    // Installs itself as ctx's command sink.
    explicit CommandRecorder(ConnectionContext& ctx);
    ~CommandRecorder() override;

    void sendCommand(const std::string& text) override;

    // Answers automatically: whenever the client sends a text starting with request, the
    // answers arrive in order.
    void respond(const std::string& requestPrefix, std::vector<std::string> answers);
    // One text arriving from the server.
    void send(const std::string& text);

    // Waits up to ms and returns the texts sent that no rule answered (for "nothing more came").
    std::vector<std::string> drain(int ms);
    // Every text sent so far, in order.
    const std::vector<std::string>& received() const { return all_; }

  private:
    struct Rule
    {
        std::string prefix;
        std::vector<std::string> answers;
    };

    ConnectionContext& ctx_;
    std::vector<std::string> all_;
    std::deque<std::string> pending_;
    std::vector<Rule> rules_;
};
