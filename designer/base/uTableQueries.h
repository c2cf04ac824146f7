// The table model's lists as one record: the table editor fills it, the windows that offer
// tables and fields read it.
#pragma once

#include <QString>
#include <functional>

// What the inspector and the query and expression editors learn of the table model (CR LF
// between the items, none after the last). The table editor fills it once with its own lists;
// the main window hands that same record on. A window given none offers no tables.
struct TTableQueries {
    std::function<QString()> GetListDBTables;
    std::function<bool(const QString &TableName)> TableExists;
    std::function<QString(const QString &TableName)> GetListDBFields;
    std::function<QString(const QString &TableName)> GetListDBFieldsEx;
    std::function<QString(const QString &TableName)> GetListDBFieldsEx2;
    std::function<QString(const QString &TableName, const QString &FieldName)> GetFieldType;
    std::function<QString(const QString &TableName)> GetListDBForeignKeys;
    std::function<bool(const QString &TableName)> TableIsDictionary;
};
