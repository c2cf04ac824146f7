// The database connection: the project's SQLite file, statements with their values bound.
#pragma once

#include "runtime/data/dbSqlValues.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The runtime's one connection to the project's SQLite file. It opens on the first statement,
// and a missing file is created then.
class TSQLConnection {
public:
    TSQLConnection();
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    void setDatabaseFile(const QString &fileName);
    const QString &databaseFile() const { return m_databaseFile; }
    bool connected() const;
    void close();

    // How long a statement waits for a lock that another program holds before it fails with
    // "database is locked"; start-up waits as long as every later statement.
    static constexpr int busyTimeoutMs = 5000;

    // Both run one statement with its values bound, and throw platform::Error with the
    // database's message when the file cannot be opened or the statement fails.
    // With a result set, read forward only:
    QSqlQuery Open(const QString &sql, const TSqlValues &values = {});
    // Without a result set:
    void Execute(const QString &sql, const TSqlValues &values = {});
    // The open connection.
    QSqlDatabase database();

private:
    QString m_connectionName;
    QString m_databaseFile;
};

// The database's own words for a failure, as the user is shown them.
QString databaseMessage(const class QSqlError &error);
