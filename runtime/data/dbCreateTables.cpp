/*
 * Builds one CREATE TABLE statement per table, in model order; the file overload reads the model
 * and hands it on.
 */
#include "runtime/data/dbCreateTables.h"

#include "formats/TableModel.h"

QStringList BuildCreateTableStatements(const QString &tablesFile)
{
    return BuildCreateTableStatements(formats::readTableModel(tablesFile));
}

QStringList BuildCreateTableStatements(const QList<formats::TTableModelTable> &model)
{
    QStringList statements;
    for (const formats::TTableModelTable &table : model)
        statements.append(table.createTableStatement());
    return statements;
}
