// The report as the runtime holds it: a template loaded, prepared, shown, printed, exported.
#pragma once

#include "report/DataSet.h"
#include "report/Export.h"
#include "report/PreparedReport.h"
#include "report/ReportModel.h"

#include <QList>
#include <QString>

class QWidget;

// The report component the runtime works with: its data sets, the loaded template, the last
// prepared report, and the ways to show, print, export and design it.
namespace report {

class TReport {
public:
    TReport();
    ~TReport();

    // Data sets the templates may use; not owned.
    void addDataSet(const TReportDataSet *dataSet);
    const QList<const TReportDataSet *> &dataSets() const { return m_dataSets; }

    // An empty report (newReportTemplate()), no file name, no data sets.
    void clear();
    // Throws platform::Error for a template that cannot be read, which leaves the report as it
    // was; otherwise the earlier prepared report is cleared.
    void loadFromFile(const QString &fileName);
    const QString &fileName() const { return m_fileName; }
    TReportTemplate &reportTemplate() { return m_template; }

    // Prepares afresh (the earlier prepared report is cleared), without asking anything. Texts
    // that cannot be evaluated are reported in one message box once the report is printed or
    // exported (the preview shows them in its status line instead).
    void prepareReport();
    const TPreparedReport &prepared() const { return m_prepared; }

    // Prepares afresh and shows the preview window modally over `owner`; the pages become
    // the prepared report when the window was open until the last one was laid out.
    void showReport(QWidget *owner);
    // Prints the prepared report (preparing it first when nothing is prepared) after the
    // system print dialog (platform::choosePrinter); nothing when the dialog is cancelled.
    // Then, once per prepared report, the message naming the texts that could not be evaluated.
    void print(QWidget *owner);
    // Exports the prepared report (preparing it first when nothing is prepared). With
    // `showDialog` the user picks the file through platform::saveFileDialog, `fileName`
    // proposed (cancel: nothing); otherwise to `fileName`. With `openResult` the written file
    // is opened through platform::openDocument. Shows the export's progress, then the message
    // about texts that could not be evaluated as print() does.
    void exportTo(TExportFormat format, const QString &fileName, bool showDialog,
                  bool openResult, QWidget *owner);
    // The report designer, modal, on the current template and data sets; its open and save
    // dialogs start in the given folders.
    void designReport(QWidget *owner, const QString &openFolder, const QString &saveFolder);

private:
    QList<const TReportDataSet *> m_dataSets;
    TReportTemplate m_template;
    QString m_fileName;
    TPreparedReport m_prepared;
    // The prepared report's problems are still to be told after printing or exporting.
    bool m_problemsToTell = false;

    void tellProblems(QWidget *owner);
};

} // namespace report
