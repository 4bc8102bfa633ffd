#pragma once
// A blocking client for tests: send a text, wait for the answer with a given command word.

#include "bot/Connection.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bot {

class SyncClient
{
  public:
    SyncClient();
    bool connectTo(const QString& host, quint16 port, int ms = 5000);
    void send(const std::string& text) { connection_.send(text); }
    void sendRaw(const QByteArray& bytes) { connection_.sendRaw(bytes); }

    // The first text with this command word that arrives (or waits in the inbox), taken out;
    // texts with other words stay in the inbox.
    std::optional<std::string> waitFor(std::string_view word, int ms = 5000);
    std::optional<std::string> ask(const std::string& text, std::string_view word, int ms = 5000);
    // True when nothing with this word arrives within ms.
    bool silent(std::string_view word, int ms = 300);
    bool waitClosed(int ms = 5000);
    bool isClosed() const { return closed_; }
    // Logs in and returns the answer ("i", "j", "pg", "k" or "au" text).
    std::optional<std::string> login(const std::string& name, const std::string& password,
                                     const std::string& version = "36",
                                     const std::string& product = "kelvira");

    std::deque<std::string>& inbox() { return inbox_; }
    Connection& connection() { return connection_; }

  private:
    bool pump(int ms, const std::function<bool()>& done);

    Connection connection_;
    std::deque<std::string> inbox_;
    bool connected_ = false;
    bool closed_ = false;
};

} // namespace bot
