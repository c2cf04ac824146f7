// The orders database the search benchmarks run on: its tables, rows and statements.
#pragma once

#include "runtime/data/dbConnection.h"
#include "runtime/data/dbCreateTables.h"

#include <QByteArray>
#include <QString>

// The search benchmarks' data: orders of customers, each with a city from a dictionary (every
// seventh without one).
namespace orders {

inline const QByteArray tablesIni = "[cities]\r\nisdictionary=1\r\n_title=TEXT\r\n"
                                    "[orders]\r\nisdictionary=0\r\n_name=TEXT\r\n_qty=INTEGER\r\n"
                                    "_paid=BOOLEAN\r\n_made=DATETIME\r\n_note=TEXT\r\n"
                                    "_ref=TEXT\r\n>id_cities=cities\r\n";

// Text, number, Boolean and dictionary columns.
inline const QString plainFields =
    QStringLiteral("orders.name,orders.qty,orders.paid,orders.note,orders.ref,cities.title");

// The statement a grid of the orders builds for the fields with no search control filled.
inline QString sameSelect(const QString &fields)
{
    return QStringLiteral("SELECT DISTINCT ") + fields
         + QStringLiteral(",orders.id FROM orders LEFT OUTER JOIN cities "
                          "ON orders.id_cities=cities.id");
}

// Creates the tables of the model file and fills them with `rowCount` orders.
inline void fill(TSQLConnection &db, const QString &tablesFile, int rowCount)
{
    for (const QString &statement : BuildCreateTableStatements(tablesFile))
        db.Execute(statement);
    db.Execute(QStringLiteral("BEGIN"));
    db.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO cities (title) SELECT 'City ' || i FROM n"));
    db.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO orders (name, qty, paid, made, note, ref, id_cities) SELECT "
        "'Customer ' || i, i % 1000, i % 2, "
        "strftime('%Y-%m-%d %H:%M:%S.000', 1704067200 + i * 311, 'unixepoch'), "
        "'Note number ' || i, 'R-' || (i * 7919 % 100003), "
        "CASE WHEN i % 7 = 0 THEN NULL ELSE i % 50 + 1 END FROM n")
                   .arg(rowCount));
    db.Execute(QStringLiteral("COMMIT"));
}

} // namespace orders
