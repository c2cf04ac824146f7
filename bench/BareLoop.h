// The search benchmarks' yardstick: a SELECT read through as text, nothing kept.
#pragma once

#include "runtime/data/dbConnection.h"
#include "runtime/data/dbCursor.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <sqlite3.h>

// The limit a search is measured against: every column of every row of the SELECT read as
// text, forward only, nothing kept. Gives the row count, 0 when no text came.
inline int stepThrough(TSQLConnection &db, const QString &sql)
{
    QSqlQuery query = db.Open(sql);
    const int columns = query.record().count();
    int rows = 0;
    qsizetype characters = 0;
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            characters += query.value(column).toString().size();
        ++rows;
    }
    return characters > 0 ? rows : 0;
}

// The same through the cursor the grid reads with: every cell's text, nothing kept.
inline int stepThroughCursor(TSQLConnection &db, const QString &sql)
{
    QSqlQuery query = db.Open(sql);
    TResultCursor cursor(query);
    int rows = 0;
    qsizetype characters = 0;
    while (cursor.next()) {
        for (int column = 0; column < cursor.columnCount(); ++column)
            characters += cursor.text(column).size();
        ++rows;
    }
    return characters > 0 ? rows : 0;
}

// The least any reader of a result must do: SQLite's own C interface stepping the same SELECT,
// prepared on a connection kept open, every column of every row read as SQLite's UTF-8 text,
// nothing converted or kept. Gives the row count, 0 when no text came or the statement could
// not be run.
inline int stepThroughSqlite(sqlite3 *connection, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr)
        != SQLITE_OK)
        return 0;
    const int columns = sqlite3_column_count(statement);
    int rows = 0;
    qsizetype characters = 0;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            // The pointer first, then its size, as SQLite asks.
            if (sqlite3_column_text(statement, column))
                characters += sqlite3_column_bytes(statement, column);
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return status == SQLITE_DONE && characters > 0 ? rows : 0;
}

// The open handle of the runtime's connection, when Qt's driver uses the SQLite library this
// program links (the build finds out: CORVINA_STEP_SQLITE); null otherwise.
inline sqlite3 *sharedSqliteHandle(TSQLConnection &db, bool driverUsesThisLibrary)
{
    if (!driverUsesThisLibrary)
        return nullptr;
    const QVariant handle = db.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A benchmark's table model, written where the runtime looks for it.
inline bool writeBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
