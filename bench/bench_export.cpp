// Exporting a grid to a spreadsheet must take time and memory in proportion to its rows: the
// rows go from the grid's model straight into a workbook that keeps one row in memory.
// Each case runs in a process of its own (this program started again with the row count), so
// that the peak memory is the export's alone; the cases take turns. Prints, for 10,000, 100,000
// and 300,000 rows of 6 columns, the time and peak memory the export adds, as median and range
// (goal at 100,000 rows: at most 1 s and 20 MB). Run with QT_QPA_PLATFORM=offscreen where there
// is no display.

#include "Timing.h"
#include "platform/Host.h"
#include "runtime/app/main.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbConnection.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A desktop with a spreadsheet program that opens nothing; the written file is removed.
class TBenchHost : public platform::Host {
public:
    bool spreadsheetProgramAvailable() override { return true; }
    bool openDocument(const QString &path) override
    {
        opened = path;
        return true;
    }
    QString opened;
};

// One export of `rows` rows; prints "milliseconds added-kilobytes".
int exportOnce(int rows)
{
    TBenchHost host;
    platform::setHost(&host);
    QTemporaryDir dir;
    TfrmMainCorvinaRun main;
    TSQLConnection &db = main.SQLConnection;
    db.setDatabaseFile(dir.filePath(QStringLiteral("bench.db")));

    auto *grid = new TdbStringGridEx(&main);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setDbSQLConnection(&db);
    main.Components.Add(grid);
    grid->dbSQL = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT i AS id, 'Customer ' || i AS name, i % 1000 AS qty, 'Note number ' || i AS note, "
        "'R-' || (i * 7919 % 100003) AS ref, 'City ' || (i % 50) AS city FROM n")
                      .arg(rows);
    grid->dbSQLExecute();
    if (grid->RowCount() != rows + 1)
        return 1;

    auto *button = new TdbButton(&main);
    button->setObjectName(QStringLiteral("btnExport"));
    button->dbActionType = TActionDbType::adbGridToExcel;
    button->dbResultControl = QStringLiteral("grid1");
    main.Components.Add(button);

    const long before = residentKilobytes();
    if (!resetPeakMemory())
        return 1;
    const double ms = millisecondsOf([&] { main.OnButtonClick(button); });
    const long added = peakMemoryKilobytes() - before;
    if (host.opened.isEmpty() || !QFile::exists(host.opened))
        return 1;
    QFile::remove(host.opened);
    std::printf("%.1f %ld\n", ms, added);
    platform::setHost(nullptr);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--rows") == 0) {
        QApplication app(argc, argv);
        return exportOnce(std::atoi(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const std::vector<int> rowCounts = {10000, 100000, 300000};
    const int runs = 5;
    std::vector<std::vector<double>> times(rowCounts.size()), memory(rowCounts.size());
    std::vector<std::function<void()>> cases;
    bool failed = false;
    for (size_t i = 0; i < rowCounts.size(); ++i)
        cases.push_back([&, i] {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--rows"), QString::number(rowCounts[i])});
            if (!child.waitForFinished(600000) || child.exitCode() != 0) {
                failed = true;
                return;
            }
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            times[i].push_back(fields.value(0).toDouble());
            memory[i].push_back(fields.value(1).toDouble() / 1024.0);
        });
    alternating(runs, cases);
    if (failed) {
        std::fprintf(stderr, "an export failed\n");
        return 1;
    }
    std::printf("Grid to spreadsheet, 6 columns; cases in turn, each in its own process\n");
    for (size_t i = 0; i < rowCounts.size(); ++i) {
        std::printf("%d rows:\n", rowCounts[i]);
        printSpread("time added", times[i], "ms");
        printSpread("peak memory added", memory[i], "MB");
    }
    std::printf("goal at 100000 rows: <= 1000 ms and <= 20 MB, linear to 300000\n");
    return 0;
}
