#pragma once

#include <QSqlDatabase>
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

    // Runs one statement without a result set. Throws platform::Error with the database's
    // message when the file cannot be opened or the statement fails.
    void ExecuteDirect(const QString &sql);
    // The open connection, for statements with results and bound values.
    QSqlDatabase database();

private:
    QString m_connectionName;
    QString m_databaseFile;
};

// The database's own words for a failure, as the user is shown them.
QString databaseMessage(const class QSqlError &error);
