/*
 * Lets another process on the machine hand one line of words to the running server over a local
 * socket and read a one-line answer. Several servers may want the same path, so a lock file
 * decides which one listens; the rest retry on a timer and take over when the lock comes free. On
 * the server, a complete line goes through handle() to the game; on the other side, push() sends
 * the line and turns the answer into a PushResult.
 */
#include "app/Control.h"

#include "app/AppLog.h"
#include "console/PushWords.h"
#include "game/Game.h"
#include "store/PgText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace app {

namespace {

constexpr qint64 MaxLine = 4096;

} // namespace

// Client and server must compute the same path from the same options. An explicit path wins; a
// database address is hashed to 16 hex digits, which keeps its text out of the file name; a
// database file gets ".ctl" after its absolute path, so the working directory does not matter.
QString controlPath(const Options& o)
{
    if (!o.controlSocket.isEmpty())
        return o.controlSocket;
    if (store::pg::isAddress(o.db.toStdString())) {
        // No file to sit beside: one socket per database on this machine. The first process
        // of the database here takes it; a push it is asked for reaches a player on any process.
        const QByteArray key =
            QCryptographicHash::hash(o.db.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
        const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath());
        return dir + "/kelvira-" + QString::fromLatin1(key) + ".ctl";
    }
    return QFileInfo(o.db).absoluteFilePath() + ".ctl";
}

ControlServer::ControlServer(game::Game& game, QObject* parent) : QObject(parent), game_(game)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &ControlServer::onNewConnection);
    connect(&retry_, &QTimer::timeout, this, [this] {
        if (!takeIfFree())
            return;
        retry_.stop();
        qCInfo(lcServerNet, "this process took over the control socket at %s", qPrintable(path_));
    });
}

ControlServer::~ControlServer()
{
    server_.close(); // the file goes before the lock
}

bool ControlServer::listen(const QString& path)
{
    path_ = path;
    lock_ = std::make_unique<ControlLock>(path + ".lock");
    return takeIfFree();
}

// Makes one attempt and can be called again: it is true at once when already listening. The lock
// must be taken before removeServer, which would otherwise delete the socket of a live process.
bool ControlServer::takeIfFree()
{
    if (server_.isListening())
        return true;
    if (!lock_ || !lock_->tryTake())
        return false;
    // The lock's holder alone serves the path: a file there was left by a process that is gone.
    QLocalServer::removeServer(path_);
    if (server_.listen(path_))
        return true;
    lock_.reset(); // no socket after all: another process may do better
    return false;
}

void ControlServer::serve(const QString& path, int retryMs)
{
    if (listen(path)) {
        qCInfo(lcServerNet, "control socket at %s", qPrintable(path));
        return;
    }
    // A null lock here means that it was taken but listening failed, so errorString() has the
    // reason. A lock still present was not obtained: either its file failed or another process
    // holds it, and only the second case is worth retrying.
    if (!lock_) {
        qCWarning(lcServerNet, "no control socket at %s: %s", qPrintable(path), qPrintable(errorString()));
        return;
    }
    if (!lock_->error().isEmpty()) {
        qCWarning(lcServerNet, "no control socket at %s: its lock file: %s", qPrintable(path),
                  qPrintable(lock_->error()));
        return;
    }
    const pid_t holder = lock_->holder();
    const QString who =
        holder > 0 ? QString("the process with pid %1").arg(holder) : QString("another process");
    qCInfo(lcServerNet,
           "the control socket at %s is served by %s; this process takes it over if that one stops",
           qPrintable(path), qPrintable(who));
    retry_.start(retryMs);
}

void ControlServer::onNewConnection()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A line may arrive in pieces, so nothing is answered before its newline is there. A
            // sender with more than 4096 bytes waiting and no newline is cut off.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxLine)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(MaxLine).trimmed();
            socket->write((handle(QString::fromUtf8(line)) + "\n").toUtf8());
            socket->disconnectFromServer();
        });
    }
}

QString ControlServer::handle(const QString& line)
{
    // Without a reloadSettings callback the word goes on to pushToGame like any other line.
    if (line == "settings" && reloadSettings) {
        reloadSettings();
        return "sent";
    }
    // No value means the words were not understood; false means they were, but the push reached
    // nobody.
    const std::optional<bool> sent = console::pushToGame(game_, line.split('\t'));
    if (!sent)
        return "bad request";
    return *sent ? "sent" : "offline";
}

PushResult push(const QString& path, QStringList words)
{
    // Tabs separate the words and a newline ends the request, so either one inside a word would
    // change how the server splits it.
    for (QString& w : words)
        w.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return PushResult::NoServer;
    socket.write((words.join('\t') + "\n").toUtf8());
    if (!socket.waitForBytesWritten(3000))
        return PushResult::NoServer;
    // Blocks until a whole line is there. The five seconds apply to each wait, not to the answer
    // as a whole.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(5000))
            return PushResult::NoServer;
    const QByteArray answer = socket.readLine().trimmed();
    // Any other answer, "bad request" included, is reported as NoServer.
    return answer == "sent"      ? PushResult::Sent
           : answer == "offline" ? PushResult::Offline
                                 : PushResult::NoServer;
}

} // namespace app
