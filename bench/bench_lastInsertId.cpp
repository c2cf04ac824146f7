// The id of the last insert must cost the same whatever the size of the table: its statement
// yields one row per row of the table, and only the first may be read.
// Prints the median time of each table size and their ratio against the small table.

#include "Timing.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void fill(TSQLConnection &db, const QString &table, int rows)
{
    db.Execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY ASC, name TEXT)").arg(table));
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < %1) INSERT INTO %2 (name) SELECT 'row ' || i FROM n")
                   .arg(rows)
                   .arg(table));
}

double medianMicroseconds(TSQLConnection &db, const QString &table, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        int id = -1;
        times.push_back(1000 * millisecondsOf([&] { id = GetLastInsertId(db, table); }));
        if (id < 0)
            std::fprintf(stderr, "no id from %s\n", qPrintable(table));
    }
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TSQLConnection db;
    db.setDatabaseFile(dir.filePath(QStringLiteral("bench.db")));
    fill(db, QStringLiteral("small"), 10);
    fill(db, QStringLiteral("big"), 1000000);

    const int runs = 201;
    const double small = medianMicroseconds(db, QStringLiteral("small"), runs);
    const double big = medianMicroseconds(db, QStringLiteral("big"), runs);
    std::printf("GetLastInsertId median over %d runs\n", runs);
    std::printf("  10 rows:        %10.1f us\n", small);
    std::printf("  1,000,000 rows: %10.1f us\n", big);
    std::printf("  ratio big/small: %.2f\n", big / small);
    return 0;
}
