#pragma once

#include <QStringList>

// One CREATE TABLE statement per table of a "tables.ini", in file order. Reads the file only.
QStringList BuildCreateTableStatements(const QString &tablesFile);
