/*
 * Sends peer messages through the game's database handle and receives them on a separate libpq
 * connection that the Qt event loop watches. connectListener opens that connection and puts a
 * notifier on its socket; an activation of it runs readNotifications. A failure in either method
 * ends in dropListener plus the single-shot retry timer, which leads back to connectListener.
 */
#include "app/PgPeers.h"

#include "app/AppLog.h"
#include "store/Db.h"
#include "store/PeerNotices.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <libpq-fe.h>

namespace app {

PgPeers::PgPeers(store::Db& db, std::string address)
    : db_(db), address_(std::move(address)), channel_(store::peersChannel(db_))
{
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &PgPeers::connectListener);
    connectListener();
}

PgPeers::~PgPeers()
{
    dropListener();
}

void PgPeers::publish(const std::string& message)
{
    store::notifyPeers(db_, message);
}

void PgPeers::connectListener()
{
    dropListener();
    conn_ = PQconnectdb(address_.c_str());
    // A failed PQconnectdb still leaves an object to free, and the error text lives in it, so the
    // message is logged before dropListener.
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message may name the host and user, never the password.
        qCWarning(lcServerNet, "cannot listen for the other server processes: %s", PQerrorMessage(conn_));
        dropListener();
        retry_.start(2000);
        return;
    }
    PGresult* r = PQexec(conn_, ("LISTEN " + channel_).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok || PQsetnonblocking(conn_, 1) != 0) {
        qCWarning(lcServerNet, "cannot listen for the other server processes: %s", PQerrorMessage(conn_));
        dropListener();
        retry_.start(2000);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(PQsocket(conn_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PgPeers::readNotifications);
    emit listenerReady(); // nobody hears it from the constructor: the process reads all at start
}

void PgPeers::readNotifications()
{
    if (!conn_)
        return;
    if (PQconsumeInput(conn_) == 0) {
        // Messages sent while no listener is connected are lost: pushes only, nothing stored.
        qCWarning(lcServerNet, "lost the connection that listens for the other server processes: %s",
                  PQerrorMessage(conn_));
        dropListener();
        retry_.start(1000);
        return;
    }
    // One activation may bring several notifications, so the queue is drained until it is empty.
    while (PGnotify* n = PQnotifies(conn_)) {
        const std::string message(n->extra ? n->extra : "");
        // The text is copied and the libpq block freed before the signal goes out; conn_ is tested
        // again afterwards because PQnotifies needs a live connection.
        PQfreemem(n);
        emit received(message);
        if (!conn_)
            return;
    }
}

void PgPeers::dropListener()
{
    // The notifier goes first: PQfinish closes the socket it watches.
    notifier_.reset();
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

} // namespace app
