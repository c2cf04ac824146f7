// A grid search over 100,000 rows must cost little more than the least any reader of the same
// result does: SQLite's C interface stepping the same SELECT on a connection kept open and
// reading every column as its UTF-8 text. The grid builds the statement, reads it forward only,
// turns every cell into the text it shows and fills its model once.
// Prints, for a grid of text, number, Boolean and dictionary columns and for one that also shows
// a DATETIME column, the time of the grid, of that C loop and of a loop through the cursor the
// grid reads with (reading alone, as a breakdown), and the grid's time over the C loop's, taken
// round by round, as median and range (goal: at most 1.3), and the process's peak memory (goal:
// under 100 MB). The C loop uses the handle of the grid's own connection when Qt's SQLite driver
// uses the SQLite library this program links (the build checks), and otherwise a connection of
// its own to the same file, opened once, through that library. Run with QT_QPA_PLATFORM=offscreen
// where there is no display; the one argument, if any, is the number of rounds (default 7): more
// of them steady the median on a busy machine.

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

    // The C loop's connection, open before the first round as the grid's is.
    sqlite3 *own = nullptr;
    sqlite3 *connection = sharedSqliteHandle(db, CORVINA_STEP_SQLITE != 0);
    if (!connection) {
        if (sqlite3_open_v2(QFile::encodeName(db.databaseFile()).constData(), &own,
                            SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            return 1;
        connection = own;
    }

    // The measurements take turns, each round starting with the next, so that neither scenario
    // nor the grid or a loop always runs first.
    const int runs = argc > 1 ? std::clamp(QByteArray(argv[1]).toInt(), 1, 100) : 7;
    bool wrong = false;
    std::vector<std::function<void()>> cases;
    for (const Scenario &scenario : scenarios) {
        const QString fields = scenario.fields;
        const QString sql = orders::sameSelect(fields);
        cases.push_back([connection, sql, &wrong] {
            wrong |= stepThroughSqlite(connection, sql) != rowCount;
        });
        cases.push_back([&db, sql, &wrong] { wrong |= stepThroughCursor(db, sql) != rowCount; });
        cases.push_back([grid, fields, &wrong] {
            grid->dbListFields = fields;
            grid->dbExecute();
            wrong |= grid->RowCount() != rowCount + 1;
        });
    }
    const auto times = alternating(runs, cases);
    if (own)
        sqlite3_close(own);
    if (wrong) {
        std::fprintf(stderr, "a search did not give %d rows\n", rowCount);
        return 1;
    }
    std::printf("Search of %d rows, 6 columns, one LEFT OUTER JOIN; cases in turn\n", rowCount);
    std::printf("C loop: SQLite %s, %s\n", sqlite3_libversion(),
                own ? "a connection of its own (Qt's driver has another SQLite)"
                    : "the grid's own connection");
    for (size_t i = 0; i < std::size(scenarios); ++i) {
        const std::vector<double> &limit = times[3 * i];
        const std::vector<double> &cursor = times[3 * i + 1];
        const std::vector<double> &search = times[3 * i + 2];
        std::printf("%s:\n", scenarios[i].name);
        printSpread("C loop, sqlite3_column_text", limit, "ms");
        printSpread("cursor loop (reading alone)", cursor, "ms");
        printSpread("grid dbExecute", search, "ms");
        printRatio("grid/C loop", search, limit, 1.3);
        printRounds("  ratios by round", search, limit);
    }
    std::printf("peak memory (VmHWM): %.1f MB (goal < 100)\n", peakMemoryKilobytes() / 1024.0);
    return 0;
}
