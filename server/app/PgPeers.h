#pragma once
// The other processes on a PostgreSQL database, reached with LISTEN/NOTIFY: a message is sent
// with pg_notify on the game's own connection, inside the request's transaction, so it goes out
// with the commit; a second connection listens on the schema's channel (store/PeerNotices.h) and
// hands what arrives to the game.

#include "game/Peers.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

class QSocketNotifier;
struct pg_conn;

namespace store {
class Db;
}

namespace app {

class PgPeers : public QObject, public game::Peers
{
    Q_OBJECT
  public:
    // address: the database's connection address (the listener opens its own connection).
    PgPeers(store::Db& db, std::string address);
    ~PgPeers() override;

    void publish(const std::string& message) override;
    bool listening() const { return conn_ != nullptr; }

  signals:
    void received(const std::string& message);
    // Listening again after a lost connection: notices sent meanwhile were missed.
    void listenerReady();

  private:
    void connectListener();
    void readNotifications();
    void dropListener();

    store::Db& db_;
    std::string address_;
    std::string channel_; // the schema's (store/PeerNotices.h)
    pg_conn* conn_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer retry_;
};

} // namespace app
