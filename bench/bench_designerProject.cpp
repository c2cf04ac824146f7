// The designer opening a generated project, against the runtime starting on the same project
// folder, at 1x, 2x and 4x the project's size. The two programs never share an executable, so
// each run is a process of its own: this program with --open for the designer (its windows
// made, then the Open command timed to the page laid out), bench_runtimeStart for the runtime
// (its start-up timed: windows, database, table model, every form built, the main window shown).
// Each process times its own part and the whole process is timed too. The cases of a shape take
// turns round by round; each case's median and range are printed, and the ratios round by round.
//
// Shapes, each made through the designer (the tables file opened, the forms built on the design
// surface, the designer's Save writing the files), so that both programs open the designer's own
// files; each must open in both without a message:
//   tables     1,000 / 2,000 / 4,000 tables of 10 fields, one small form
//   forms      40 / 80 / 160 forms of 50 controls
//   container  2,500 / 5,000 / 10,000 controls in one panel of one form, against the same
//              controls spread over 5 / 10 / 20 forms (500 in a panel on each)
//   codec      in one process: the designer's Open and Save of 40 forms x 50 controls against
//              the forms codec alone reading and writing the same "forms.xml"
// Goals: Open of 1,000 tables <= 2x the runtime's start-up, 4,000 tables <= 4.4x the time of
// 1,000; 160 forms <= 2x the runtime building them and <= 4.4x the time of 40 forms; 10,000
// controls in one container <= 2x the same spread over 20 forms.
//
//   bench_designerProject [--rounds N] [shape ...]   the shapes named (all when none)
//   bench_designerProject --make F SHAPE SIZE        makes a project in folder F and ends
//   bench_designerProject --open F                   opens the project in F, prints the time
//
// The processes run with QT_QPA_PLATFORM=offscreen; so does this one where there is no display.

#include "DesignerProjects.h"
#include "QuietHost.h"
#include "Timing.h"
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "formats/FormsFile.h"
#include "platform/Host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int runs = 5;
constexpr int controlsPerForm = 50;
constexpr int spreadPerForm = 500;
const QString projectName = QStringLiteral("Bench");

using formats::TControlClass;

QList<formats::TTableModelTable> peopleModel()
{
    return {{QStringLiteral("cities"), true, {{QStringLiteral("-name"), QStringLiteral("TEXT")}}},
            {QStringLiteral("people"),
             false,
             {{QStringLiteral("-name"), QStringLiteral("TEXT")},
              {QStringLiteral("_note"), QStringLiteral("TEXT")},
              {QStringLiteral("_active"), QStringLiteral("BOOLEAN")},
              {QStringLiteral("_born"), QStringLiteral("DATE")},
              {QStringLiteral(">id_cities"), QStringLiteral("cities")}}}};
}

// `count` tables of ten fields of the usual types, every seventh a dictionary.
QList<formats::TTableModelTable> manyTables(int count)
{
    const QStringList types{"TEXT", "INTEGER", "REAL", "BOOLEAN", "DATE", "TIME"};
    QList<formats::TTableModelTable> tables;
    for (int t = 0; t < count; ++t) {
        formats::TTableModelTable table{QStringLiteral("Table%1").arg(t), t % 7 == 0, {}};
        for (int f = 0; f < 10; ++f)
            table.keys.append({QStringLiteral("_Field%1").arg(f), types[f % types.size()]});
        tables.append(table);
    }
    return tables;
}

// The edits, lists and buttons of a form bound to the people table, as a data-entry form's are.
void bindToPeople(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        if (auto *edit = qobject_cast<TdbEdit *>(control)) {
            edit->dbTable = QStringLiteral("people");
            edit->dbField = QStringLiteral("name");
        } else if (auto *button = qobject_cast<TdbButton *>(control)) {
            button->dbActionType = formats::TActionDbType::adbSaveRecord;
            button->dbGeneralTable = QStringLiteral("people");
            button->ApplyIconName(QStringLiteral("Save"));
        }
    }
}

// Shapes "tables", "forms", "container" (all controls in one panel of one form) and "spread"
// (the same controls over forms of 500), made at `size` in the folder.
bool makeProject(TfrmMain &m, QuietHost &host, const QString &folder, const QString &shape,
                 int size)
{
    using namespace benchProject;
    if (!startProject(m, host, folder, projectName,
                      shape == QLatin1String("tables") ? manyTables(size) : peopleModel()))
        return false;
    if (shape == QLatin1String("tables")) {
        addForm(m, formName(0), dataEntryPattern, 10);
    } else if (shape == QLatin1String("forms")) {
        for (int f = 0; f < size; ++f)
            bindToPeople(addForm(m, formName(f), dataEntryPattern, controlsPerForm));
    } else if (shape == QLatin1String("container")) {
        bindToPeople(addForm(m, formName(0), dataEntryPattern, size, true));
    } else if (shape == QLatin1String("spread")) {
        for (int f = 0; f < size / spreadPerForm; ++f)
            bindToPeople(addForm(m, formName(f), dataEntryPattern, spreadPerForm, true));
    } else {
        return false;
    }
    return saveProject(m, host, folder, projectName);
}

QString projectFileIn(const QString &folder)
{
    return QDir(folder).filePath(projectName + QStringLiteral(".crv"));
}

// What one process reported: the time of its measured part, its peak memory, and how many
// forms it built; `whole` is the whole process.
struct Run {
    bool ok = false;
    double ms = 0;
    double peakKilobytes = 0;
    int forms = 0;
    double whole = 0;
};

Run runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    Run run;
    run.whole = millisecondsOf([&] {
        process.start(program, arguments);
        process.waitForFinished(-1);
    });
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
          && fields.size() == 3;
    // What the platform plugin says on every start is shown only when the run failed.
    if (!run.ok)
        std::fputs(process.readAllStandardError().constData(), stderr);
    if (run.ok) {
        run.ms = fields[0].toDouble();
        run.peakKilobytes = fields[1].toDouble();
        run.forms = fields[2].toInt();
    }
    return run;
}

// One case: a program on one project folder, with the forms it must build.
struct Case {
    QString label;
    QString program;
    QStringList arguments;
    int forms = 0;
    std::vector<double> ms, whole, peak;
    bool wrong = false;
};

void runOnce(Case &c, bool record)
{
    const Run run = runProcess(c.program, c.arguments);
    if (!run.ok || run.forms != c.forms) {
        c.wrong = true;
        return;
    }
    if (record) {
        c.ms.push_back(run.ms);
        c.whole.push_back(run.whole);
        c.peak.push_back(run.peakKilobytes / 1024.0);
    }
}

void printRatioLine(const QString &label, const std::vector<double> &measured,
                    const std::vector<double> &limit, double goal)
{
    std::vector<double> ratios;
    for (size_t run = 0; run < measured.size() && run < limit.size(); ++run)
        ratios.push_back(measured[run] / limit[run]);
    const Spread s = spreadOf(ratios);
    std::printf("  ratio %-36s %5.2f (%.2f-%.2f)", qPrintable(label), s.median, s.low, s.high);
    if (goal > 0)
        std::printf(" (goal <= %.1f)", goal);
    std::printf("\n");
}

void printCase(const Case &c)
{
    const Spread s = spreadOf(c.ms);
    const Spread w = spreadOf(c.whole);
    std::printf("  %-34s %8.1f ms (%.1f-%.1f); whole process %.1f ms (%.1f-%.1f); peak %.0f MB\n",
                qPrintable(c.label), s.median, s.low, s.high, w.median, w.low, w.high,
                spreadOf(c.peak).median);
}

// One size of a shape: its folder, the designer's case and the runtime's.
struct Size {
    int size = 0;
    QString name;
    std::unique_ptr<QTemporaryDir> folder;
};

bool makeIn(const QString &folder, const QString &shape, int size)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--make"), folder, shape, QString::number(size)});
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes every project of the shape, then runs each case once untimed (the runtime's first start
// creates the database), then `runs` rounds with the cases in turn. Returns the cases, the
// designer's and the runtime's of each project in the order of `projects`.
std::vector<Case> measure(const std::vector<std::pair<QString, int>> &projects,
                          const std::vector<QString> &labels, const std::vector<int> &forms,
                          std::vector<std::unique_ptr<QTemporaryDir>> &folders)
{
    const QString designer = QCoreApplication::applicationFilePath();
    const QString runtime = QCoreApplication::applicationDirPath()
                          + QStringLiteral("/bench_runtimeStart");
    std::vector<Case> cases;
    for (size_t p = 0; p < projects.size(); ++p) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        const QString folder = folders.back()->path();
        if (!makeIn(folder, projects[p].first, projects[p].second)) {
            std::fprintf(stderr, "the project %s could not be made\n", qPrintable(labels[p]));
            return {};
        }
        cases.push_back({QStringLiteral("designer, ") + labels[p], designer,
                         {QStringLiteral("--open"), folder}, forms[p], {}, {}, {}, false});
        cases.push_back({QStringLiteral("runtime, ") + labels[p], runtime, {folder}, forms[p], {},
                         {}, {}, false});
    }
    for (Case &c : cases)
        runOnce(c, false);
    for (int round = 0; round < runs; ++round)
        for (size_t i = 0; i < cases.size(); ++i)
            runOnce(cases[(i + size_t(round)) % cases.size()], true);
    for (const Case &c : cases)
        if (c.wrong)
            std::fprintf(stderr, "%s: a run failed, showed a message or built other forms\n",
                         qPrintable(c.label));
    return cases;
}

// The three sizes of a shape, each designer against runtime, and the designer's growth.
void benchShape(const QString &shape, const std::vector<int> &sizes, const char *unit,
                int formsAt1, double goalAt1, double goalAt4, double goalGrowth)
{
    std::vector<std::pair<QString, int>> projects;
    std::vector<QString> labels;
    std::vector<int> forms;
    for (int size : sizes) {
        projects.push_back({shape, size});
        labels.push_back(QStringLiteral("%L1 %2").arg(size).arg(QLatin1String(unit)));
        forms.push_back(shape == QLatin1String("tables") ? 1 : formsAt1 * size / sizes[0]);
    }
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    const std::vector<Case> cases = measure(projects, labels, forms, folders);
    if (cases.empty())
        return;
    std::printf("%s, designer Open against runtime start-up on the same folder:\n",
                qPrintable(shape));
    for (const Case &c : cases)
        printCase(c);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const double goal = s == 0 ? goalAt1 : s + 1 == sizes.size() ? goalAt4 : 0;
        printRatioLine(QStringLiteral("designer/runtime, ") + labels[s], cases[2 * s].ms,
                       cases[2 * s + 1].ms, goal);
    }
    for (size_t s = 1; s < sizes.size(); ++s)
        printRatioLine(QStringLiteral("designer, %1/%2").arg(labels[s], labels[0]), cases[2 * s].ms,
                       cases[0].ms, s + 1 == sizes.size() ? goalGrowth : 0);
    for (size_t s = 1; s < sizes.size(); ++s)
        printRatioLine(QStringLiteral("runtime, %1/%2").arg(labels[s], labels[0]),
                       cases[2 * s + 1].ms, cases[1].ms, 0);
}

// Controls in one panel of one form against the same controls over forms of 500.
void benchContainer()
{
    const std::vector<int> sizes{2500, 5000, 10000};
    std::vector<std::pair<QString, int>> projects;
    std::vector<QString> labels;
    std::vector<int> forms;
    for (int size : sizes) {
        projects.push_back({QStringLiteral("container"), size});
        labels.push_back(QStringLiteral("%L1 in one panel").arg(size));
        forms.push_back(1);
        projects.push_back({QStringLiteral("spread"), size});
        labels.push_back(QStringLiteral("%L1 over %2 forms").arg(size).arg(size / spreadPerForm));
        forms.push_back(size / spreadPerForm);
    }
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    const std::vector<Case> cases = measure(projects, labels, forms, folders);
    if (cases.empty())
        return;
    std::printf("container, controls of one panel against the same over forms of %d:\n",
                spreadPerForm);
    for (const Case &c : cases)
        printCase(c);
    for (size_t s = 0; s < sizes.size(); ++s) {
        const size_t one = 4 * s, spread = 4 * s + 2;
        printRatioLine(QStringLiteral("designer, %1 one panel/spread").arg(sizes[s]),
                       cases[one].ms, cases[spread].ms, s + 1 == sizes.size() ? 2 : 0);
        printRatioLine(QStringLiteral("runtime, %1 one panel/spread").arg(sizes[s]),
                       cases[one + 1].ms, cases[spread + 1].ms, 0);
        printRatioLine(QStringLiteral("designer/runtime, %1 in one panel").arg(sizes[s]),
                       cases[one].ms, cases[one + 1].ms, 0);
    }
    printRatioLine(QStringLiteral("designer, 10000/2500 in one panel"), cases[8].ms, cases[0].ms,
                   0);
}

// The designer's Open and Save of 40 forms in this process, against the forms codec alone.
int benchCodec(TfrmMain &m, QuietHost &host)
{
    QTemporaryDir dir;
    if (!makeProject(m, host, dir.path(), QStringLiteral("forms"), 40))
        return 1;
    const QString forms = dir.filePath(QStringLiteral("forms.xml"));
    host.projectFile = ProjectInfo.ProjectFile;
    QFile saved(forms);
    const QByteArray original = saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    saved.close();

    qint64 checksum = 0;
    std::vector<double> opening;
    const auto open = [&] {
        // What Open removes first is removed untimed, as the page it lays out afterwards is
        // timed with it.
        m.DeleteAllForms();
        QCoreApplication::processEvents();
        opening.push_back(millisecondsOf([&] {
            m.OpenProject();
            QCoreApplication::processEvents();
        }));
        checksum += m.PageControl->count();
    };
    const auto save = [&] { m.SaveProject(); };
    const auto codec = [&] {
        const formats::TFormsDocument document = formats::readFormsFile(forms);
        formats::writeFormsFile(forms, document);
        checksum += document.forms.size();
    };
    std::vector<std::vector<double>> times = alternating(runs, {codec, open, save});
    times[1] = opening;
    ProjectInfo.IsSaved = true;

    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != original)
        std::fprintf(stderr, "the designer did not write the file back as it was\n");
    if (host.messages > 0)
        std::fprintf(stderr, "%d messages were shown\n", host.messages);
    std::printf("codec, forms.xml of 40 forms x %d controls, %lld bytes (checksum %lld):\n",
                controlsPerForm, static_cast<long long>(original.size()),
                static_cast<long long>(checksum));
    printSpread("codec alone, read and write", times[0], "ms");
    printSpread("designer, open", times[1], "ms");
    printSpread("designer, save", times[2], "ms");
    printRatio("open / codec", times[1], times[0], 10);
    printRatio("save / codec", times[2], times[0], 3);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietHost host;
    platform::setHost(&host);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);

    if (mode == QLatin1String("--make") || mode == QLatin1String("--open")) {
        const QString folder = QDir(arguments.value(1)).absolutePath();
        TDesignerWindows windows;
        TfrmMain &m = *windows.main;
        m.show();
        QCoreApplication::processEvents();
        if (mode == QLatin1String("--make")) {
            const bool made =
                makeProject(m, host, folder, arguments.value(2), arguments.value(3).toInt());
            ProjectInfo.IsSaved = true;
            return made ? 0 : 1;
        }
        host.projectFile = projectFileIn(folder);
        const double ms = millisecondsOf([&] {
            m.OpenProject();
            QCoreApplication::processEvents();
        });
        std::printf("%.3f %ld %d\n", ms, peakMemoryKilobytes(), int(m.PageControl->count()) - 1);
        std::fflush(stdout);
        // What Open built is left to the system, as the measured part has ended.
        std::_Exit(host.messages == 0 && ProjectInfo.ProjectFile == host.projectFile ? 0 : 1);
    }

    if (mode == QLatin1String("--rounds")) {
        runs = std::max(1, arguments.value(1).toInt());
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty())
        arguments = {QStringLiteral("tables"), QStringLiteral("forms"), QStringLiteral("container"),
                     QStringLiteral("codec")};
    std::printf("%d rounds, the cases of a shape in turn\n", runs);
    for (const QString &shape : arguments) {
        if (shape == QLatin1String("tables")) {
            benchShape(shape, {1000, 2000, 4000}, "tables", 1, 2, 0, 4.4);
        } else if (shape == QLatin1String("forms")) {
            benchShape(shape, {40, 80, 160}, "forms", 40, 0, 2, 4.4);
        } else if (shape == QLatin1String("container")) {
            benchContainer();
        } else if (shape == QLatin1String("codec")) {
            TDesignerWindows windows;
            windows.main->show();
            QCoreApplication::processEvents();
            if (benchCodec(*windows.main, host) != 0)
                return 1;
        } else {
            std::fprintf(stderr, "usage: bench_designerProject [--rounds N] "
                                 "[tables|forms|container|codec ...]\n");
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
