// Opening and saving a project of 40 forms x 50 controls in the designer, against the forms
// codec alone reading and writing the same "forms.xml". The project is built on the design
// surface and saved first, so the file is the designer's own. Prints median and range of each
// case and their ratios round by round.
//
//   bench_designerProject            the in-process cases, alternating
//   bench_designerProject --make F   writes the generated project into folder F and ends
//   bench_designerProject --open F   starts the designer, opens the project in F and ends
//
// The last two let a whole-process timer compare opening in the designer with the runtime
// building the same forms:
//   farm-bench -n 7 -- bench_designerProject --open F --vs 'runtime_probe F'
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "Timing.h"
#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/app/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "formats/FormsFile.h"
#include "QuietHost.h"
#include "platform/Host.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

constexpr int runs = 9;
constexpr int formCount = 40;
constexpr int controlsPerForm = 50;

using formats::TControlClass;

// A form's controls repeat this pattern of ten: what a data-entry form mostly holds.
const TControlClass pattern[] = {TControlClass::TdbLabel,    TControlClass::TdbEdit,
                                 TControlClass::TdbLabel,    TControlClass::TdbEdit,
                                 TControlClass::TdbLabel,    TControlClass::TdbComboBox,
                                 TControlClass::TdbCheckBox, TControlClass::TdbDateTimePicker,
                                 TControlClass::TdbMemo,     TControlClass::TdbButton};

const QByteArray tablesIni = "[cities]\r\nisdictionary=1\r\n-name=TEXT\r\n"
                             "[people]\r\nisdictionary=0\r\n-name=TEXT\r\n_note=TEXT\r\n"
                             "_active=BOOLEAN\r\n_born=DATE\r\n>id_cities=cities\r\n";

void pointProjectAt(const QString &folder)
{
    ProjectInfo.Path = folder + QLatin1Char('/');
    ProjectInfo.ProjectName = QStringLiteral("Bench");
    ProjectInfo.ProjectFile = ProjectInfo.Path + QStringLiteral("Bench.crv");
    ProjectInfo.ReportDir = ProjectInfo.Path + QStringLiteral("Report/");
}

// The project built on the surface and saved through the Save command.
bool makeProject(TfrmMain &m, const QString &folder)
{
    QFile project(QDir(folder).filePath(QStringLiteral("Bench.crv")));
    QFile tables(QDir(folder).filePath(QStringLiteral("tables.ini")));
    if (!project.open(QIODevice::WriteOnly) || !tables.open(QIODevice::WriteOnly)
        || tables.write(tablesIni) != tablesIni.size())
        return false;
    project.write("[info]\r\nverTables=1\r\nverForms=1\r\n");
    project.close();
    tables.close();
    m.DeleteAllForms();
    for (int f = 0; f < formCount; ++f) {
        TPanelForm *panel = m.CreateNewForm(f == 0 ? QStringLiteral("frmMain")
                                                   : QStringLiteral("frmForm%1").arg(f));
        TAForm *form = m.GetActiveDesignForm();
        form->SetClientSize(QSize(1000, 16 + 28 * (controlsPerForm / 10)));
        for (int i = 0; i < controlsPerForm; ++i) {
            QWidget *control = CreateDesignControl(pattern[i % 10], *form, panel);
            control->setGeometry(8 + 96 * (i % 10), 8 + 28 * (i / 10), 88, 21);
            // A label takes the width of its caption, as on the surface.
            if (auto *label = qobject_cast<TdbLabel *>(control)) {
                label->setCaption(QStringLiteral("Field %1:").arg(i));
            } else if (auto *edit = qobject_cast<TdbEdit *>(control)) {
                edit->dbTable = QStringLiteral("people");
                edit->dbField = QStringLiteral("name");
            } else if (auto *button = qobject_cast<TdbButton *>(control)) {
                button->dbActionType = formats::TActionDbType::adbSaveRecord;
                button->dbGeneralTable = QStringLiteral("people");
                button->ApplyIconName(QStringLiteral("Save"));
            }
        }
    }
    pointProjectAt(folder);
    m.SaveProject();
    return QFile::exists(QDir(folder).filePath(QStringLiteral("forms.xml")));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuietHost host;
    platform::setHost(&host);
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString given = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() : QString();

    TDesignerWindows windows;
    TfrmMain &m = *windows.main;
    m.show();
    QCoreApplication::processEvents();

    if (mode == QLatin1String("--make")) {
        QDir().mkpath(given);
        return makeProject(m, given) && host.messages == 0 ? 0 : 1;
    }
    if (mode == QLatin1String("--open")) {
        host.projectFile = QDir(given).filePath(QStringLiteral("Bench.crv"));
        m.OpenProject();
        QCoreApplication::processEvents();
        ProjectInfo.IsSaved = true;
        return m.PageControl->count() == formCount + 1 && host.messages == 0 ? 0 : 1;
    }

    QTemporaryDir dir;
    if (!makeProject(m, dir.path()))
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
    std::printf("forms.xml of %d forms x %d controls, %lld bytes (checksum %lld)\n", formCount,
                controlsPerForm, static_cast<long long>(original.size()),
                static_cast<long long>(checksum));
    printSpread("codec alone, read and write", times[0], "ms");
    printSpread("designer, open", times[1], "ms");
    printSpread("designer, save", times[2], "ms");
    printRatio("open / codec", times[1], times[0], 10);
    printRatio("save / codec", times[2], times[0], 3);
    return 0;
}
