#include "report/Report.h"

#include "platform/Host.h"
#include "report/Designer.h"
#include "report/Preview.h"
#include "report/Renderer.h"
#include "report/ReportFile.h"
#include "report/ReportTexts.h"

#include <QApplication>

namespace report {

namespace {
// Preparation runs in slices this long between updates of its progress.
constexpr int preparationSliceMs = 100;
} // namespace

TReport::TReport() : m_template(newReportTemplate()) {}

TReport::~TReport() = default;

void TReport::addDataSet(const TReportDataSet *dataSet)
{
    // The runtime adds its one data set before every report; it is listed once.
    if (dataSet && !m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
}

void TReport::clear()
{
    m_dataSets.clear();
    m_template = newReportTemplate();
    m_fileName.clear();
    m_prepared.clear();
    m_problemsToTell = false;
}

void TReport::loadFromFile(const QString &fileName)
{
    // Read first, so that a template that cannot be read leaves the loaded one in place.
    m_template = readReportFile(fileName);
    m_fileName = fileName;
    // Pages of the earlier template are not this one's.
    m_prepared.clear();
    m_problemsToTell = false;
}

void TReport::prepareReport()
{
    m_prepared.clear();
    TReportPreparer preparer(m_template, m_dataSets);
    TJobProgress progress(QApplication::activeWindow(), reportTexts().preparing);
    while (!preparer.run(preparationSliceMs))
        progress.update(qRound(preparer.progress() * 1000), 1000);
    m_prepared = preparer.takeResult();
    // Told once the report is printed or exported: a box now would hold up a report printed
    // with no one at the screen.
    m_problemsToTell = !m_prepared.problems.isEmpty();
}

void TReport::tellProblems(QWidget *owner)
{
    // Once per report: printing and exporting have no status line to show it in.
    if (!m_problemsToTell)
        return;
    m_problemsToTell = false;
    platform::messageBox(owner ? owner : QApplication::activeWindow(),
                         problemsMessage(m_prepared), reportTexts().reportCaption,
                         platform::Icon::Warning);
}

void TReport::showReport(QWidget *owner)
{
    m_prepared.clear();
    m_problemsToTell = false; // the preview's status line shows them
    TReportPreparer preparer(m_template, m_dataSets);
    {
        TReportPreviewWindow preview(owner);
        preview.setPreparer(&preparer);
        preview.setReportFile(m_fileName);
        preview.exec();
    }
    // A preview closed before the end keeps nothing half-prepared.
    if (preparer.finished())
        m_prepared = preparer.takeResult();
}

void TReport::print(QWidget *owner)
{
    if (m_prepared.pages.empty())
        prepareReport();
    printReport(m_prepared, owner);
    tellProblems(owner);
}

void TReport::exportTo(TExportFormat format, const QString &fileName, bool showDialog,
                       bool openResult, QWidget *owner)
{
    QString target = fileName;
    if (showDialog) {
        target = askExportFileName(owner, format, fileName);
        if (target.isEmpty())
            return;
    }
    if (m_prepared.pages.empty())
        prepareReport();
    exportReportWithProgress(m_prepared, format, target, owner);
    if (openResult)
        platform::openDocument(target);
    tellProblems(owner);
}

void TReport::designReport(QWidget *owner, const QString &openFolder, const QString &saveFolder)
{
    TReportDesigner designer(m_template, m_fileName, m_dataSets, owner);
    designer.setOpenFolder(openFolder);
    designer.setSaveFolder(saveFolder);
    designer.exec();
}

} // namespace report
