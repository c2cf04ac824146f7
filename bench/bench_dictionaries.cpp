// Refilling a look-up list over a dictionary of 20,000 records must cost little more than
// stepping through the same SELECT: the list takes all its items in one insertion.
// Prints the time of both as median and range and their ratio (goal: at most 1.5). Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "Timing.h"
#include "runtime/app/main.h"
#include "runtime/controls/dbControls.h"
#include "runtime/data/dbConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int recordCount = 20000;
constexpr int runs = 31;

// The statement the combo box builds for dbField "name" with dbSort set.
const QString sameSelect = QStringLiteral("SELECT id, city.name FROM city ORDER BY city.name");


} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TfrmMainCorvinaRun main;
    TSQLConnection &db = main.SQLConnection;
    db.setDatabaseFile(dir.filePath(QStringLiteral("bench.db")));
    db.Execute(QStringLiteral("CREATE TABLE city (id INTEGER PRIMARY KEY ASC, name TEXT)"));
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < %1) INSERT INTO city (name) "
                              "SELECT 'city ' || (i * 7919 % %1) FROM n")
                   .arg(recordCount));

    auto *combo = new TdbComboBox(&main);
    combo->setObjectName(QStringLiteral("cbCity"));
    combo->dbTable = QStringLiteral("city");
    combo->dbField = QStringLiteral("name");
    combo->dbSort = true;
    main.Components.Add(combo);

    qint64 checksum = 0;
    const auto bareLoop = [&] {
        QSqlQuery query = db.Open(sameSelect);
        while (query.next())
            checksum += query.value(0).toInt() + query.value(1).toString().size();
    };
    const auto refill = [&] { main.FillDictionaries(QString()); };
    // Taken in turns, each round starting with the other, so that a busy machine slows both
    // alike and neither always runs first.
    const auto times = alternating(runs, {bareLoop, refill});
    const double bare = median(times[0]);
    const double fill = median(times[1]);
    if (combo->count() != recordCount + 1)
        std::fprintf(stderr, "the list holds %d items\n", combo->count());

    std::printf("FillDictionaries, one combo box over %d records (checksum %lld)\n", recordCount,
                static_cast<long long>(checksum));
    printSpread("bare forward-only loop", times[0], "ms");
    printSpread("FillDictionaries", times[1], "ms");
    std::printf("  ratio: %.2f (goal <= 1.5)\n", fill / bare);
    return 0;
}
