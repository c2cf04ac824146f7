/*
 * Turns a "tables.ini" table model into CREATE TABLE statements, one per table, in model order.
 */
#include "runtime/dbCreateTables.h"

#include "formats/TableModel.h"

QStringList BuildCreateTableStatements(const QString &tablesFile)
{
    QStringList statements;
    for (const formats::TTableModelTable &table : formats::readTableModel(tablesFile))
        statements.append(table.createTableStatement());
    return statements;
}
