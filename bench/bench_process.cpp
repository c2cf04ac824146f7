// The whole runtime process, from its start to a main window whose grid holds 100,000 rows, must
// cost at most twice the sqlite3 shell running the same SELECT. This program is the runtime's
// side of that comparison; bench/process_vs_sqlite3 times both as whole processes.
//   bench_process prepare FOLDER   writes a project there: tables.ini, forms.xml whose main form
//                                  holds a grid searching on start, sqlite.db, and select.sql
//                                  with the grid's statement for the shell
//   bench_process run FOLDER       starts the runtime on it as CorvinaRun does, and ends once
//                                  the window with its filled grid has been shown and painted;
//                                  exit status 1 when the grid did not get every row
//   bench_process bare FOLDER      the floor of any Qt program reading that SELECT through Qt's
//                                  SQL layer: the application object, the connection and the
//                                  bare forward-only loop over QSqlQuery's values, no window and
//                                  no grid
//   bench_process cursor FOLDER    the same loop through the cursor the grid reads with
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "BareLoop.h"
#include "OrdersData.h"
#include "platform/ExceptionHandler.h"
#include "platform/Paths.h"
#include "runtime/app/RuntimeWindows.h"
#include "runtime/app/main.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbConnection.h"
#include "runtime/data/dbSchema.h"

#include <QDir>
#include <cstdio>

namespace {

constexpr int rowCount = 100000;

const QByteArray formsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
    "<frmMain Caption=\"Orders\" Width=\"800\" Height=\"600\" Sizeable=\"True\">\n"
    "<TdbStringGrid Name=\"grid1\" Left=\"8\" Top=\"8\" Width=\"784\" Height=\"584\" "
    "dbAnchors=\"2222\" FontName=\"Tahoma\" FontSize=\"8\" FontColor=\"0\" FontStyle=\"0\" "
    "TabOrder=\"0\" TabStop=\"True\" dbGeneralTable=\"orders\" dbListFields=\""
    + orders::plainFields.toUtf8()
    + "\" dbListFieldsNames=\"Name,Qty,Paid,Note,Reference,City\" dbAutoExecute=\"True\" "
      "dbSortField=\"\" dbSortAsc=\"True\" DefaultRowHeight=\"18\" DrawingStyle=\"gdsGradient\"/>\n"
      "</frmMain>\n</main>\n";

int prepare(const QDir &folder)
{
    const QString tablesFile = folder.filePath(QStringLiteral("tables.ini"));
    if (!writeBenchFile(tablesFile, orders::tablesIni)
        || !writeBenchFile(folder.filePath(QStringLiteral("forms.xml")), formsXml)
        || !writeBenchFile(folder.filePath(QStringLiteral("select.sql")),
                           orders::sameSelect(orders::plainFields).toUtf8() + ";\n"))
        return 1;
    QFile::remove(folder.filePath(QStringLiteral("sqlite.db")));
    LoadSchemaCache(tablesFile);
    TSQLConnection db;
    db.setDatabaseFile(folder.filePath(QStringLiteral("sqlite.db")));
    orders::fill(db, tablesFile, rowCount);
    FreeSchemaCache();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("prepare") && mode != QLatin1String("run")
        && mode != QLatin1String("bare") && mode != QLatin1String("cursor")) {
        std::fprintf(stderr, "usage: bench_process prepare|run|bare|cursor FOLDER\n");
        return 2;
    }
    platform::Application app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("prepare"))
        return prepare(folder);
    if (mode == QLatin1String("bare") || mode == QLatin1String("cursor")) {
        TSQLConnection db;
        db.setDatabaseFile(folder.filePath(QStringLiteral("sqlite.db")));
        const QString sql = orders::sameSelect(orders::plainFields);
        const int rows =
            mode == QLatin1String("bare") ? stepThrough(db, sql) : stepThroughCursor(db, sql);
        return rows == rowCount ? 0 : 1;
    }

    platform::setExeFolder(folder.absolutePath());
    TRuntimeWindows windows;
    windows.main->show();
    QCoreApplication::processEvents();
    const auto *grid = windows.main->Components.FindAs<TdbStringGridEx>(QStringLiteral("grid1"));
    return grid && grid->RowCount() == rowCount + 1 ? 0 : 1;
}
