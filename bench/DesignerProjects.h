// Projects for the designer's benchmarks, generated through the designer's own windows.
#pragma once

// Generated projects for the designer's benchmarks, made as a user makes them: the tables file
// is opened in the designer, the forms are built on the design surface, and the designer's Save
// writes every file, so that what is measured opens the designer's own files.

#include "QuietHost.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "formats/FormsFile.h"
#include "formats/IniFile.h"
#include "formats/TableModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <span>

namespace benchProject {

using formats::TControlClass;

// The controls of every row of a form are this wide apart and this high apart.
constexpr int columnWidth = 96;
constexpr int rowHeight = 28;
constexpr int columns = 10;

// A form's controls repeat this pattern of ten: what a data-entry form mostly holds.
inline constexpr TControlClass dataEntryPattern[] = {
    TControlClass::TdbLabel,    TControlClass::TdbEdit,           TControlClass::TdbLabel,
    TControlClass::TdbEdit,     TControlClass::TdbLabel,          TControlClass::TdbComboBox,
    TControlClass::TdbCheckBox, TControlClass::TdbDateTimePicker, TControlClass::TdbMemo,
    TControlClass::TdbButton};

// The name of a project's form `f`: the first is "frmMain".
inline QString formName(int f)
{
    return f == 0 ? QStringLiteral("frmMain") : QStringLiteral("frmForm%1").arg(f);
}

// The project's record pointed at the folder, as Save As leaves it.
inline void pointProjectAt(const QString &folder, const QString &projectName)
{
    ProjectInfo.Path = QDir(folder).absolutePath() + QLatin1Char('/');
    ProjectInfo.ProjectName = projectName;
    ProjectInfo.ProjectFile = ProjectInfo.Path + projectName + QStringLiteral(".crv");
    ProjectInfo.ReportDir = ProjectInfo.Path + QStringLiteral("Report/");
}

// Opens the project through the Open command; whether it opened without a message.
inline bool openProject(TfrmMain &m, QuietHost &host, const QString &projectFile)
{
    const int before = host.messages;
    host.projectFile = projectFile;
    m.OpenProject();
    QCoreApplication::processEvents();
    return host.messages == before && ProjectInfo.ProjectFile == projectFile;
}

// A new project folder holding the project file and the table model, opened in the designer
// with no form left on it, ready for the forms to be built.
inline bool startProject(TfrmMain &m, QuietHost &host, const QString &folder,
                         const QString &projectName,
                         const QList<formats::TTableModelTable> &tables)
{
    QDir().mkpath(folder);
    const QString projectFile = QDir(folder).filePath(projectName + QStringLiteral(".crv"));
    formats::IniFile project(projectFile);
    project.writeInteger(QStringLiteral("info"), QStringLiteral("verTables"), 1);
    project.writeInteger(QStringLiteral("info"), QStringLiteral("verForms"), 1);
    formats::IniFile tablesFile(QDir(folder).filePath(QStringLiteral("tables.ini")));
    formats::writeTableModel(tablesFile, tables);
    project.save();
    tablesFile.save();
    if (!openProject(m, host, projectFile))
        return false;
    m.DeleteAllForms();
    return true;
}

// The height a form or container needs for `count` controls in rows of ten.
inline int heightFor(int count) { return 16 + rowHeight * ((count + columns - 1) / columns); }

// Places `count` controls of the repeating pattern on `parent`, in rows of ten, and returns
// them. A label takes the width of its caption, as on the surface.
inline QList<QWidget *> placeControls(TAForm &form, QWidget *parent,
                                      std::span<const TControlClass> pattern, int count)
{
    QList<QWidget *> placed;
    placed.reserve(count);
    for (int i = 0; i < count; ++i) {
        QWidget *control = CreateDesignControl(pattern[size_t(i) % pattern.size()], form, parent);
        control->setGeometry(8 + columnWidth * (i % columns), 8 + rowHeight * (i / columns), 88,
                             21);
        if (auto *label = qobject_cast<TdbLabel *>(control))
            label->setCaption(QStringLiteral("Field %1:").arg(i));
        placed.append(control);
    }
    return placed;
}

// A new form (the first of a project is "frmMain") holding `count` controls of the pattern,
// straight on the form, or with `inPanel` all in one panel that fills the form.
inline QList<QWidget *> addForm(TfrmMain &m, const QString &name,
                                std::span<const TControlClass> pattern, int count,
                                bool inPanel = false)
{
    TPanelForm *panel = m.CreateNewForm(name);
    TAForm *form = m.GetActiveDesignForm();
    const int height = heightFor(count) + (inPanel ? 16 : 0);
    form->SetClientSize(QSize(1000 + (inPanel ? 16 : 0), height));
    QWidget *parent = panel;
    if (inPanel) {
        parent = CreateDesignControl(TControlClass::TdbPanel, *form, panel);
        parent->setGeometry(8, 8, columnWidth * columns + 8, heightFor(count));
    }
    return placeControls(*form, parent, pattern, count);
}

// Saves the project into its folder through the Save command; whether both files were written
// without a message.
inline bool saveProject(TfrmMain &m, QuietHost &host, const QString &folder,
                        const QString &projectName)
{
    const int before = host.messages;
    pointProjectAt(folder, projectName);
    return m.SaveProject() && host.messages == before
        && QFile::exists(QDir(folder).filePath(QStringLiteral("forms.xml")))
        && QFile::exists(QDir(folder).filePath(QStringLiteral("tables.ini")));
}

} // namespace benchProject
