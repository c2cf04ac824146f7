// A grid search over 100,000 rows must cost little more than stepping through the same SELECT:
// the grid builds one statement, reads it forward only and fills its model once.
// Prints, for a grid of text, number, Boolean and dictionary columns and for one that also shows
// a DATETIME column, the time of the grid and of two bare loops (through QSqlQuery's values, and
// through the cursor the grid reads with) and the ratios run by run as median and range (goal:
// at most 1.3), and the process's peak memory (goal: under 100 MB). Run with
// QT_QPA_PLATFORM=offscreen where there is no display; the one argument, if any, is the number
// of rounds (default 7): more of them steady the median on a busy machine.

#include "BareLoop.h"
#include "OrdersData.h"
#include "Timing.h"
#include "platform/Paths.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int rowCount = 100000;

struct Scenario {
    const char *name;
    QString fields;
};
const Scenario scenarios[] = {
    {"text, number, Boolean", orders::plainFields},
    {"with a DATETIME column", QStringLiteral("orders.name,orders.qty,orders.paid,orders.note,"
                                              "orders.made,cities.title")},
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::setExeFolder(dir.path());
    const QString tablesFile = dir.filePath(QStringLiteral("tables.ini"));
    if (!writeBenchFile(tablesFile, orders::tablesIni))
        return 1;
    LoadSchemaCache(tablesFile);
    TSQLConnection db;
    db.setDatabaseFile(dir.filePath(QStringLiteral("bench.db")));
    orders::fill(db, tablesFile, rowCount);

    TRunForm form;
    auto *edit = new TdbEdit(&form);
    edit->setObjectName(QStringLiteral("edName"));
    edit->dbTable = QStringLiteral("orders");
    edit->dbField = QStringLiteral("name");
    edit->dbFilter = QStringLiteral("%s%");
    form.Components.Add(edit);
    auto *grid = new TdbStringGridEx(&form);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setDbSQLConnection(&db);
    form.Components.Add(grid);
    grid->dbGeneralTable = QStringLiteral("orders");
    grid->dbListFieldsNames = QStringLiteral("Name,Qty,Paid,Note,Reference or date,City");
    grid->dbListControls = QStringLiteral("edName");

    // The six measurements take turns, each round starting with the next, so that neither
    // scenario nor the grid or a bare loop always runs first.
    const int runs = argc > 1 ? std::clamp(QByteArray(argv[1]).toInt(), 1, 100) : 7;
    bool wrong = false;
    std::vector<std::function<void()>> cases;
    for (const Scenario &scenario : scenarios) {
        const QString fields = scenario.fields;
        const QString sql = orders::sameSelect(fields);
        cases.push_back([&db, sql, &wrong] { wrong |= stepThrough(db, sql) != rowCount; });
        cases.push_back([&db, sql, &wrong] { wrong |= stepThroughCursor(db, sql) != rowCount; });
        cases.push_back([grid, fields, &wrong] {
            grid->dbListFields = fields;
            grid->dbExecute();
            wrong |= grid->RowCount() != rowCount + 1;
        });
    }
    const auto times = alternating(runs, cases);
    if (wrong) {
        std::fprintf(stderr, "a search did not give %d rows\n", rowCount);
        return 1;
    }
    std::printf("Search of %d rows, 6 columns, one LEFT OUTER JOIN; cases in turn\n", rowCount);
    for (size_t i = 0; i < std::size(scenarios); ++i) {
        const std::vector<double> &bare = times[3 * i];
        const std::vector<double> &cursor = times[3 * i + 1];
        const std::vector<double> &search = times[3 * i + 2];
        std::printf("%s:\n", scenarios[i].name);
        printSpread("bare loop, QSqlQuery values", bare, "ms");
        printSpread("bare loop, the grid's cursor", cursor, "ms");
        printSpread("grid dbExecute", search, "ms");
        printRatio("grid/bare", search, bare, 1.3);
        printRatio("grid/cursor loop", search, cursor, 1.3);
    }
    std::printf("peak memory (VmHWM): %.1f MB (goal < 100)\n", peakMemoryKilobytes() / 1024.0);
    return 0;
}
