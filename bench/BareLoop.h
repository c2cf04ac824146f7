#pragma once

#include "runtime/data/dbConnection.h"
#include "runtime/data/dbCursor.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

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

// A benchmark's table model, written where the runtime looks for it.
inline bool writeBenchFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
