// Opening and saving a "tables.ini" of 200 tables x 30 fields through the designer (the table
// panels and grids included) must cost at most three times what the codec alone takes to read
// and write the same file, and 200 tables at most twelve times 20. Prints median and range of
// each case and the ratios round by round, as median and range. Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "Timing.h"
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "designer/project/uSaveLoad.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/IniFile.h"
#include "formats/TableModel.h"
#include "QuietHost.h"
#include "platform/Host.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int fieldsPerTable = 30;
constexpr int runs = 11;

// A model with every field kind: data fields of each type, links of three kinds, a counter and
// a calculated field per table.
QList<formats::TTableModelTable> modelOf(int tableCount)
{
    const QStringList words{"TEXT", "INTEGER", "REAL", "BOOLEAN", "DATETIME",
                            "DATE", "TIME",    "IMAGE", "FILE"};
    QList<formats::TTableModelTable> model;
    for (int t = 0; t < tableCount; ++t) {
        formats::TTableModelTable table{QStringLiteral("Table%1").arg(t), t % 5 == 0, {}};
        table.keys.append({QStringLiteral("*record_count"), QStringLiteral("1")});
        if (t > 0) {
            const QString parent = QStringLiteral("Table%1").arg(t - 1);
            table.keys.append({QStringLiteral("^id_") + parent, parent});
        }
        table.keys.append(
            {QStringLiteral("%Total"), formats::encodeCalculatedExpression(QStringLiteral("a = b\r\n+ 1"))});
        for (int f = static_cast<int>(table.keys.size()); f < fieldsPerTable; ++f)
            table.keys.append({(f % 2 ? QStringLiteral("-Поле%1") : QStringLiteral("_Field%1")).arg(f),
                               words[f % words.size()]});
        model.append(table);
    }
    return model;
}

QString writeModel(const QTemporaryDir &dir, int tableCount)
{
    const QString path = dir.filePath(QStringLiteral("tables%1.ini").arg(tableCount));
    formats::IniFile file(path);
    formats::writeTableModel(file, modelOf(tableCount));
    file.save();
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = writeModel(dir, 200);
    const QString small = writeModel(dir, 20);
    const QByteArray original = [&] {
        QFile file(large);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QuietHost host;
    host.echo = false;
    platform::setHost(&host);
    TDesignerWindows windows;
    TfrmMain &m = *windows.main;
    m.show();
    QCoreApplication::processEvents();

    qint64 checksum = 0;
    const auto codec = [&](const QString &path) {
        const formats::IniFile in(path);
        const QList<formats::TTableModelTable> model = formats::readTableModel(in);
        formats::IniFile out(path);
        formats::writeTableModel(out, model);
        out.save();
        checksum += model.size();
    };
    // Open and save as the project commands do, the page laid out and painted in between. The
    // tables of the run before go first, untimed: Open removes them before it reads the file.
    std::vector<double> large200, small20;
    const auto designer = [&](const QString &path, std::vector<double> &times) {
        m.DestroyTables();
        QCoreApplication::processEvents();
        times.push_back(millisecondsOf([&] {
            LoadTablesIni(path, m.TableEditor(), &m);
            QCoreApplication::processEvents();
            SaveTablesIni(path, m.TableEditor());
        }));
        checksum += m.TableEditor().Panels().size();
    };
    std::vector<std::vector<double>> times = alternating(
        runs, {[&] { codec(large); }, [&] { designer(large, large200); },
               [&] { designer(small, small20); }});
    times[1] = large200;
    times[2] = small20;
    m.DestroyTables();
    ProjectInfo.IsSaved = true;

    QFile back(large);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != original)
        std::fprintf(stderr, "the designer did not write the file back as it was\n");

    if (host.messages > 0)
        std::fprintf(stderr, "%d messages were shown\n", host.messages);
    std::printf("tables.ini of 200 tables x %d fields, read and written (checksum %lld)\n",
                fieldsPerTable, static_cast<long long>(checksum));
    printSpread("codec alone, 200 tables", times[0], "ms");
    printSpread("designer, 200 tables", times[1], "ms");
    printSpread("designer, 20 tables", times[2], "ms");
    printRatio("designer / codec", times[1], times[0], 3);
    printRatio("200 / 20 tables", times[1], times[2], 12);
    return 0;
}
