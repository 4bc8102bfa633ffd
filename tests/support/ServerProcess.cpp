/*
 * Runs the server binary as a child process against a database and configuration file settled in
 * the constructor. configure(), addArguments() and limitDescriptors() take effect at the next
 * start(), which appends to one log file and probes the port until it answers. Administration
 * commands run as separate, short processes with the same database and configuration, whether or
 * not the server is running. The destructor stops the server before the members holding its
 * database and folder are destroyed.
 */
#include "support/ServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

quint16 freePort()
{
    // The probe closes on return and frees the port, so another process could take it before the
    // server does.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

ServerProcess::ServerProcess() : ServerProcess(std::string()) {}

ServerProcess::ServerProcess(std::string databaseAddress, QString configFile)
    : program_(QStringLiteral(KELVIRA_SERVER_BINARY)), address_(std::move(databaseAddress)),
      config_(std::move(configFile)), port_(freePort())
{
    // An empty address means a database of our own, kept in database_ so that it lives as long as
    // this object.
    if (address_.empty()) {
        database_.emplace(dir_.filePath(QStringLiteral("kelvira.db")).toStdString());
        address_ = database_->address();
    }
    // A given configuration file is used as it stands; nothing is written to it here.
    if (!config_.isEmpty())
        return;
    config_ = dir_.filePath(QStringLiteral("server.ini"));
    QFile config(config_);
    config.open(QIODevice::WriteOnly);
    config.write("[General]\npwhash_ops=1\npwhash_mem_kib=8\n");
    // Where the server puts it beside a database file.
    if (postgres())
        config.write("control_socket=" + dir_.filePath(QStringLiteral("kelvira.db.ctl")).toUtf8() + "\n");
}

ServerProcess::~ServerProcess()
{
    stop();
}

void ServerProcess::configure(const QByteArray& lines)
{
    // Appended lines fall under [General] as long as no other section follows it. They must bring
    // their own line ends.
    QFile config(config_);
    config.open(QIODevice::Append);
    config.write(lines);
}

QStringList ServerProcess::arguments() const
{
    return QStringList{QStringLiteral("--db"), QString::fromStdString(address_), QStringLiteral("--config"),
                       config_} +
           extra_;
}

bool ServerProcess::postgres() const
{
    return address_.starts_with("postgres");
}

std::string ServerProcess::databaseAddress(std::string_view settings) const
{
    // For a database given by the test, settings are ignored and its address is returned
    // unchanged.
    return database_ ? database_->address(settings) : address_;
}

bool ServerProcess::start(const QStringList& words, int ms)
{
    if (running())
        return false;
    // The log is appended to over all runs; this offset is where the new run begins, 0 when there
    // is no file yet.
    logStart_ = QFile(logFile()).size();
    process_.setStandardOutputFile(logFile(), QIODevice::Append);
    process_.setStandardErrorFile(logFile(), QIODevice::Append);
    // Runs in the child before the server program is loaded, so the test process keeps its own
    // limit.
    if (descriptors_)
        process_.setChildProcessModifier([count = *descriptors_] {
            const rlimit limit{count, count};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    process_.start(program_, arguments() << QStringLiteral("--listen") << QStringLiteral("127.0.0.1")
                                         << QStringLiteral("--port") << QString::number(port_) << words);
    if (!process_.waitForStarted(ms))
        return false;
    // Listening once a connection is accepted.
    QElapsedTimer timer;
    // The clock starts after the process has, so both waits together can take longer than ms.
    timer.start();
    // A server that exits early ends the wait at once.
    while (timer.elapsed() < ms && process_.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool ServerProcess::stop(int ms)
{
    if (!running())
        return true;
    process_.terminate();
    // False tells the caller that SIGTERM was not enough, even though the process is then killed.
    if (process_.waitForFinished(ms))
        return true;
    kill();
    return false;
}

void ServerProcess::kill()
{
    if (!running())
        return;
    process_.kill();
    process_.waitForFinished(10000);
}

int ServerProcess::exitCode() const
{
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

int ServerProcess::admin(const QStringList& words, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program_, arguments() + words);
    const bool finished = p.waitForFinished(30000);
    // A hung command is killed after 30 seconds; what it wrote until then is still collected.
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    const QString said = QString::fromUtf8(p.readAll());
    if (output)
        *output = said;
    const int code = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Kept for output(), so a failed test can show each command with its exit code.
    commands_ += QStringLiteral("$ %1 (exit %2)\n%3").arg(words.join(' ')).arg(code).arg(said);
    return code;
}

bool ServerProcess::addUser(const QString& name, const QString& password, long long balance)
{
    return admin({QStringLiteral("user"), QStringLiteral("add"), name, password, QStringLiteral("--balance"),
                  QString::number(balance)}) == 0;
}

QString ServerProcess::log() const
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skips what earlier runs wrote.
    file.seek(logStart_);
    return QString::fromUtf8(file.readAll());
}

bool ServerProcess::waitForLog(const QString& text, int ms) const
{
    QElapsedTimer timer;
    timer.start();
    // The file is read anew each round, as the server writes it from another process. The sleep
    // blocks this thread without running the event loop.
    while (!log().contains(text)) {
        if (timer.elapsed() >= ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString ServerProcess::output() const
{
    QFile file(logFile());
    file.open(QIODevice::ReadOnly);
    return commands_ + QStringLiteral("--- the server wrote:\n") + QString::fromUtf8(file.readAll());
}
