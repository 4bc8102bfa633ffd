#pragma once
// Reads the test server's own database, read-only, over a named connection opened on first use.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

inline QSqlQuery serverQuery(const QString& databasePath, const QString& connectionName, const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(databasePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.isOpen())
        db.open();
    QSqlQuery q(db);
    q.exec(sql);
    return q;
}
