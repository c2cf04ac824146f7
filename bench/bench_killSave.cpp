// The designer saving a large project (1,000 tables, a few forms of many controls) over and over,
// for scripts/kill-save, which kills it at random moments and checks that "tables.ini" and
// "forms.xml" always come from one save. Every save marks both files with its round: the field
// of the table "Marker" is named "round<N>" and the main form's caption is "Round <N>".
//
//   bench_killSave --make F   writes the project into folder F through the designer and ends
//   bench_killSave --loop F   opens the project in F, prints "ready", then saves until killed,
//                             printing "saved <N>" after each save
//
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "DesignerProjects.h"
#include "QuietHost.h"
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesigner.h"
#include "designer/tables/uStringGridTable.h"
#include "formats/TableModel.h"
#include "platform/Host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int tableCount = 1000;
constexpr int fieldsPerTable = 12;
constexpr int formCount = 4;
constexpr int controlsPerForm = 150;

using formats::TControlClass;

const TControlClass pattern[] = {TControlClass::TdbLabel,    TControlClass::TdbEdit,
                                 TControlClass::TdbLabel,    TControlClass::TdbComboBox,
                                 TControlClass::TdbCheckBox, TControlClass::TdbMemo};

QList<formats::TTableModelTable> model()
{
    const QStringList types{"TEXT", "INTEGER", "REAL", "BOOLEAN", "DATE", "TIME"};
    QList<formats::TTableModelTable> tables;
    tables.append({QStringLiteral("Marker"), false, {{QStringLiteral("_round0"), "TEXT"}}});
    for (int t = 0; t < tableCount; ++t) {
        formats::TTableModelTable table{QStringLiteral("Table%1").arg(t), t % 7 == 0, {}};
        for (int f = 0; f < fieldsPerTable; ++f)
            table.keys.append({QStringLiteral("_Field%1").arg(f), types[f % types.size()]});
        tables.append(table);
    }
    return tables;
}

TPanelForm *mainPanel(TfrmMain &m)
{
    for (TPanelForm *panel : m.findChildren<TPanelForm *>())
        if (panel->objectName() == QLatin1String("frmMain"))
            return panel;
    return nullptr;
}

bool open(TfrmMain &m, QuietHost &host, const QString &folder)
{
    return benchProject::openProject(m, host, QDir(folder).filePath(QStringLiteral("Kill.crv")))
        && m.TableEditor().TableExists(QStringLiteral("Marker"));
}

bool make(TfrmMain &m, QuietHost &host, const QString &folder)
{
    if (!benchProject::startProject(m, host, folder, QStringLiteral("Kill"), model()))
        return false;
    for (int f = 0; f < formCount; ++f)
        benchProject::addForm(m,
                              f == 0 ? QStringLiteral("frmMain")
                                     : QStringLiteral("frmForm%1").arg(f),
                              pattern, controlsPerForm);
    mainPanel(m)->Caption = QStringLiteral("Round 0");
    return benchProject::saveProject(m, host, folder, QStringLiteral("Kill"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietHost host;
    platform::setHost(&host);
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString folder = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath()
                                    : QString();
    TDesignerWindows windows;
    TfrmMain &m = *windows.main;
    m.show();
    QCoreApplication::processEvents();

    int result = 2;
    if (mode == QLatin1String("--make")) {
        result = make(m, host, folder) ? 0 : 1;
    } else if (mode == QLatin1String("--loop")) {
        if (!open(m, host, folder))
            return 1;
        TStringGridTable *marker = m.TableEditor().GridOf(QStringLiteral("Marker"));
        TPanelForm *panel = mainPanel(m);
        if (!marker || !panel)
            return 1;
        std::printf("ready\n");
        std::fflush(stdout);
        // Rounds of different runs differ too: a run starts from its process number.
        for (qint64 round = qint64(getpid()) * 100000;; ++round) {
            marker->SetCells(0, 1, QStringLiteral("round%1").arg(round));
            panel->Caption = QStringLiteral("Round %1").arg(round);
            m.SaveProject();
            if (host.messages > 0)
                return 1;
            std::printf("saved %lld\n", static_cast<long long>(round));
            std::fflush(stdout);
        }
    } else {
        std::fprintf(stderr, "usage: bench_killSave --make FOLDER | --loop FOLDER\n");
    }
    ProjectInfo.IsSaved = true;
    return result;
}
