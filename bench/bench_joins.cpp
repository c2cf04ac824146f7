// A search joining many dictionaries of a large table model must cost no more than its SQL: the
// dictionary flags come from "tables.ini" as last read, not from a new read per table.
// A model of 1,000 tables; the grid's main table links to 63 dictionaries and shows a field of
// each. Prints the grid's search and the bare forward-only loop over the same SELECT, taken in
// turns, as median and range, and their ratio (goal: about 1). Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "BareLoop.h"
#include "Timing.h"
#include "platform/Paths.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbCreateTables.h"
#include "runtime/data/dbSchema.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int tableCount = 1000;
constexpr int dictionaryCount = 63;
constexpr int rowCount = 200;

QString dictionaryName(int i) { return QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')); }

QByteArray tablesIni()
{
    QByteArray text = "[main]\r\nisdictionary=0\r\n_name=TEXT\r\n";
    for (int i = 1; i <= dictionaryCount; ++i)
        text += ">id_" + dictionaryName(i).toLatin1() + "=" + dictionaryName(i).toLatin1() + "\r\n";
    for (int i = 1; i <= dictionaryCount; ++i)
        text += "[" + dictionaryName(i).toLatin1() + "]\r\nisdictionary=1\r\n_title=TEXT\r\n";
    for (int i = dictionaryCount + 1; i < tableCount; ++i)
        text += "[other" + QByteArray::number(i) + "]\r\nisdictionary=0\r\n_a=TEXT\r\n_b=INTEGER\r\n";
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::setExeFolder(dir.path());
    const QString tablesFile = dir.filePath(QStringLiteral("tables.ini"));
    if (!writeBenchFile(tablesFile, tablesIni()))
        return 1;
    LoadSchemaCache(tablesFile);
    TSQLConnection db;
    db.setDatabaseFile(dir.filePath(QStringLiteral("bench.db")));
    db.Execute(QStringLiteral("BEGIN"));
    for (const QString &statement : BuildCreateTableStatements(tablesFile))
        db.Execute(statement);
    QStringList fields{QStringLiteral("main.name")};
    QString links;
    QString joins;
    for (int i = 1; i <= dictionaryCount; ++i) {
        const QString name = dictionaryName(i);
        db.Execute(QStringLiteral("INSERT INTO %1 (id, title) VALUES (1, 'Title %1')").arg(name));
        fields.append(name + QStringLiteral(".title"));
        links += QStringLiteral(", id_") + name;
        joins += QStringLiteral(" LEFT OUTER JOIN %1 ON main.id_%1=%1.id").arg(name);
    }
    QString ones;
    for (int i = 1; i <= dictionaryCount; ++i)
        ones += QStringLiteral(", 1");
    db.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO main (name%2) SELECT 'Row ' || i%3 FROM n")
                   .arg(rowCount)
                   .arg(links, ones));
    db.Execute(QStringLiteral("COMMIT"));

    TRunForm form;
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setDbSQLConnection(&db);
    form.Components.Add(grid);
    grid->dbGeneralTable = QStringLiteral("main");
    grid->dbListFields = fields.join(QLatin1Char(','));
    const QString sql = QStringLiteral("SELECT DISTINCT ") + grid->dbListFields
                      + QStringLiteral(",main.id FROM main") + joins;

    bool wrong = false;
    const auto times = alternating(
        9, {[&] { wrong |= stepThrough(db, sql) != rowCount; },
            [&] {
                grid->dbExecute();
                wrong |= grid->RowCount() != rowCount + 1;
            }});
    if (wrong) {
        std::fprintf(stderr, "a search did not give %d rows\n", rowCount);
        return 1;
    }
    std::printf("Search joining %d dictionaries of a %d-table model, %d rows; cases in turn\n",
                dictionaryCount, tableCount, rowCount);
    printSpread("bare forward-only loop", times[0], "ms");
    printSpread("grid dbExecute", times[1], "ms");
    std::vector<double> ratios;
    for (size_t run = 0; run < times[0].size(); ++run)
        ratios.push_back(times[1][run] / times[0][run]);
    const Spread ratio = spreadOf(ratios);
    std::printf("  ratio grid/bare: %.2f (%.2f-%.2f) (goal about 1)\n", ratio.median, ratio.low,
                ratio.high);
    return 0;
}
