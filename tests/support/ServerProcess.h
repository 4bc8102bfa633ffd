#pragma once
// A real kelvira-server for tests: a fresh database (see TestDatabase.h) or one given, a
// configuration file with fast password hashing, a free port on 127.0.0.1, administration
// commands run against the same database, and what the server wrote kept in a file for failure
// messages.

#include "support/TestDatabase.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>

// A port on 127.0.0.1 that nothing listened on a moment ago.
quint16 freePort();

class ServerProcess
{
  public:
    // A fresh database: a SQLite file in the process's own folder, or with KELVIRA_TEST_PG a
    // PostgreSQL schema of its own.
    ServerProcess();
    // A database the test made, maybe shared with other processes, and a configuration file
    // (empty: one of its own).
    explicit ServerProcess(std::string databaseAddress, QString configFile = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Adds lines to the configuration file's [General] section.
    void configure(const QByteArray& lines);
    // Words given to the server and to every administration command after --db and --config.
    void addArguments(const QStringList& words) { extra_ += words; }
    // The server runs with at most this many open descriptors.
    void limitDescriptors(rlim_t count) { descriptors_ = count; }

    // Starts the server, with more words on its command line if given, and waits until it
    // accepts connections. False when it did not (output() says why).
    bool start(const QStringList& words = {}, int ms = 20000);
    // SIGTERM, then SIGKILL when it has not ended within ms. True when it ended by itself.
    bool stop(int ms = 10000);
    // SIGKILL (a crash).
    void kill();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }
    // The exit code of the last run; -1 after a crash.
    int exitCode() const;

    // Runs an administration command (its words after the database's) and returns its exit
    // code, -1 when it crashed or hung; output receives what it wrote.
    int admin(const QStringList& words, QString* output = nullptr);
    bool addUser(const QString& name, const QString& password, long long balance);

    QString program() const { return program_; }
    // --db ADDRESS --config FILE and the words added.
    QStringList arguments() const;
    quint16 port() const { return port_; }
    // The process's own folder (its database file, configuration and log), and a path in it.
    QString folder() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString configFile() const { return config_; }
    bool postgres() const;
    // The database's address; on a fresh PostgreSQL schema, settings ("name=value" apart by
    // spaces) are given to every session opened through it.
    std::string databaseAddress(std::string_view settings = {}) const;

    // What the server wrote since it was last started.
    QString log() const;
    // Waits until log() holds text.
    bool waitForLog(const QString& text, int ms = 10000) const;
    // For failure messages: the administration commands with what they wrote, then everything
    // the server wrote in every run.
    QString output() const;

  private:
    QString logFile() const { return dir_.filePath(QStringLiteral("server.log")); }

    QString program_;
    QTemporaryDir dir_;
    std::optional<TestDatabase> database_;
    std::string address_;
    QString config_;
    QStringList extra_;
    std::optional<rlim_t> descriptors_;
    quint16 port_;
    QProcess process_;
    qint64 logStart_ = 0;
    QString commands_;
};
