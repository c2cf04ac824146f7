// The database's tables made from "tables.ini": one CREATE TABLE statement per table.
#pragma once

#include <QList>
#include <QStringList>

namespace formats {
struct TTableModelTable;
}

// One CREATE TABLE statement per table of a "tables.ini", in file order. Reads the file only.
QStringList BuildCreateTableStatements(const QString &tablesFile);
// The same from a table model already read.
QStringList BuildCreateTableStatements(const QList<formats::TTableModelTable> &model);
