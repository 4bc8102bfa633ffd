#pragma once
// A real kelvira-server for end-to-end tests: a fresh database in a temporary folder, a free
// port on 127.0.0.1, players added through the server's own administration command.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ServerProcess
{
public:
    // program: the path of kelvira-server (tests get it from the build as KELVIRA_SERVER_BINARY).
    explicit ServerProcess(QString program = QString());
    ~ServerProcess();

    // Adds a player before or while the server runs. False when the command failed.
    bool addUser(const QString& name, const QString& password, long long balance);
    // Runs an administration command against the database ("deposit", NAME, AMOUNT ...).
    bool admin(const QStringList& arguments);

    // Starts the server and waits until it accepts connections.
    bool start(int ms = 10000);
    // SIGTERM and wait; kill() is SIGKILL (a crash).
    void stop();
    void kill();

    quint16 port() const { return port_; }
    QString databasePath() const { return dir_.filePath(QStringLiteral("server.db")); }
    QString output() const { return output_; }

private:
    QString program_;
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    QString output_;
};
