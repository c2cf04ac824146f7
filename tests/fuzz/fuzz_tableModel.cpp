// "tables.ini": the table model read from any file is written and read back unchanged (a key
// that stands twice keeps its first value, line breaks in values become blanks), and the
// database the runtime creates from it, with its schema cache, takes it without failing.

#include "FuzzSupport.h"
#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "platform/Error.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbCreateTables.h"
#include "runtime/data/dbSchema.h"

#include <QFile>
#include <QSet>

namespace {

using formats::TTableModelTable;

// What writing the model must keep: one key per name, letter case aside, with the value that
// reading gives for that name; values on one line.
QList<TTableModelTable> expectedAfterWriting(const QList<TTableModelTable> &model)
{
    QList<TTableModelTable> expected;
    for (const TTableModelTable &table : model) {
        TTableModelTable kept = table;
        kept.keys.clear();
        QSet<QString> seen;
        for (TTableModelTable::Key key : table.keys) {
            if (seen.contains(key.key.toCaseFolded()))
                continue;
            seen.insert(key.key.toCaseFolded());
            key.value.replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            kept.keys.append(key);
        }
        expected.append(kept);
    }
    return expected;
}

QString describe(const QList<TTableModelTable> &model)
{
    QString text;
    for (const TTableModelTable &table : model) {
        text += QStringLiteral("[%1] dictionary %2\n").arg(table.name).arg(table.isDictionary);
        for (const TTableModelTable::Key &key : table.keys)
            text += key.key + QStringLiteral(" = ") + key.value + QLatin1Char('\n');
    }
    return text;
}

void createDatabase(const QList<TTableModelTable> &model)
{
    const QString databaseFile = fuzz::scratchFile(QStringLiteral("sqlite.db"));
    QFile::remove(databaseFile);
    TSQLConnection connection;
    connection.setDatabaseFile(databaseFile);
    const QStringList statements = BuildCreateTableStatements(model);
    fuzz::expect(statements.size() == model.size(), "one statement per table");
    for (const QString &statement : statements) {
        try {
            connection.Execute(statement);
        } catch (const platform::Error &) {
            // Start-up reports the first failure and creates no more tables.
            break;
        }
    }
    LoadSchemaCache(model);
    for (const TTableModelTable &table : model) {
        const QString fields = GetTableFieldList(table.name);
        ExpandCalculatedFields(fields, true);
        ExpandCalculatedFields(fields, false);
        GetReferencedTables(table.name, fields);
    }
    FreeSchemaCache();
}

} // namespace

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputFile(QStringLiteral("tables.ini"), data, size);
    const formats::IniFile file(path);
    const QList<TTableModelTable> model = formats::readTableModel(file);
    const formats::TTableModelReading checked = formats::readTableModelChecked(file);
    fuzz::expect(checked.tables.size() == model.size(), "the checked reading has every table");

    const QString writtenPath = fuzz::scratchFile(QStringLiteral("written.ini"));
    QFile::remove(writtenPath);
    formats::IniFile written(writtenPath);
    formats::writeTableModel(written, model);
    fuzz::writeFile(writtenPath, written.toBytes());
    const formats::TTableModelReading again =
        formats::readTableModelChecked(formats::IniFile(writtenPath));
    const QString expected = describe(expectedAfterWriting(model));
    fuzz::expect(describe(again.tables) == expected, "written back, the model reads the same",
                 expected + QStringLiteral("----\n") + describe(again.tables));
    for (const formats::TTableModelFault &fault : again.faults)
        fuzz::expect(fault.kind != formats::TTableModelFault::Kind::RepeatedKey
                         && fault.kind != formats::TTableModelFault::Kind::RepeatedTable,
                     "the writer repeats no table and no key", fault.table + QLatin1Char('.') + fault.text);

    createDatabase(model);
    return 0;
}
