#include "support/ServerProcess.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

ServerProcess::ServerProcess(QString program) : program_(std::move(program))
{
#ifdef KELVIRA_SERVER_BINARY
    if (program_.isEmpty())
        program_ = QStringLiteral(KELVIRA_SERVER_BINARY);
#endif
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

ServerProcess::~ServerProcess()
{
    stop();
}

bool ServerProcess::admin(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program_, QStringList{QStringLiteral("--db"), databasePath()} + arguments);
    if (!p.waitForFinished(30000))
        return false;
    output_ += QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ServerProcess::addUser(const QString& name, const QString& password, long long balance)
{
    return admin({QStringLiteral("user"), QStringLiteral("add"), name, password, QStringLiteral("--balance"),
                  QString::number(balance)});
}

bool ServerProcess::start(int ms)
{
    if (port_ == 0)
        port_ = freePort();
    process_.start(program_, {QStringLiteral("--db"), databasePath(), QStringLiteral("--listen"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port_)});
    if (!process_.waitForStarted(ms))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (process_.state() != QProcess::Running)
            break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return true;
        }
        QThread::msleep(50);
    }
    output_ += QString::fromLocal8Bit(process_.readAll());
    return false;
}

void ServerProcess::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    output_ += QString::fromLocal8Bit(process_.readAll());
}

void ServerProcess::kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
    output_ += QString::fromLocal8Bit(process_.readAll());
}
