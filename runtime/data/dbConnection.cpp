/*
 * Each object registers its own named Qt SQLite connection and points it at a file with a busy
 * timeout. The first statement opens the connection. Open prepares and binds a statement, runs it,
 * and throws platform::Error with the database's text on failure; Execute takes the same path and
 * drops the result.
 */
#include "runtime/data/dbConnection.h"

#include "platform/Error.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
// Gives every object a name of its own, e.g. "corvina-1", then "corvina-2", so objects never share
// a registry entry.
std::atomic<int> connectionCount{0};
}

QString databaseMessage(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    // Falls back to Qt's full error text when the driver gives none.
    return text.isEmpty() ? error.text().trimmed() : text;
}

TSQLConnection::TSQLConnection()
    : m_connectionName(QStringLiteral("corvina-%1").arg(++connectionCount))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
}

TSQLConnection::~TSQLConnection()
{
    {
        // Kept in its own scope so this handle is gone before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void TSQLConnection::setDatabaseFile(const QString &fileName)
{
    m_databaseFile = fileName;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Closing first lets the new name and options take effect on the next open.
    if (db.isOpen())
        db.close();
    db.setDatabaseName(fileName);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
}

void TSQLConnection::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
}

bool TSQLConnection::connected() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TSQLConnection::database()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen() && !db.open())
        throw platform::Error(databaseMessage(db.lastError()));
    return db;
}

QSqlQuery TSQLConnection::Open(const QString &sql, const TSqlValues &values)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw platform::Error(databaseMessage(query.lastError()));
    for (const auto &[placeholder, value] : values.values())
        query.bindValue(placeholder, value);
    if (!query.exec())
        throw platform::Error(databaseMessage(query.lastError()));
    return query;
}

void TSQLConnection::Execute(const QString &sql, const TSqlValues &values)
{
    // The query and any result it holds are discarded.
    Open(sql, values);
}
