/*
 * Runs a report button. It first settles which record the report is for: an unsaved edit form is
 * saved first, and a named result grid supplies its selected id. It then substitutes placeholders
 * in the button's statement and fills the project's shared report data set from the query. With no
 * template named, the report designer opens. Otherwise the template is loaded and then previewed,
 * printed, or exported through the destination table. The data set and the report belong to the
 * project, so each run reuses what the previous one left in them.
 */
#include "runtime/actions/dbReportAction.h"

#include "platform/Host.h"
#include "platform/Paths.h"
#include "report/Report.h"
#include "runtime/actions/dbPlaceholders.h"
#include "runtime/actions/dbProject.h"
#include "runtime/actions/dbRecordActions.h"
#include "runtime/actions/dbResultGrid.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

namespace {

// One export choice: the open-in value a button stores, the export format it maps to, and whether
// the user picks the file.
struct TExportDestination {
    TReportOpenIn openIn;
    report::TExportFormat format;
    // The export filters that open their result; the picture filters let the user pick the
    // file and leave it there.
    bool askForFile;
};

// ReportAction takes the first row whose openIn matches the button. A value that is neither
// preview, print nor in this table makes ReportAction return without any output.
constexpr TExportDestination exportDestinations[] = {
    {TReportOpenIn::rpoExcel, report::TExportFormat::XLSX, false},
    {TReportOpenIn::rpoWord, report::TExportFormat::RTF, false},
    {TReportOpenIn::rpoPDF, report::TExportFormat::PDF, false},
    {TReportOpenIn::rpoHTML, report::TExportFormat::HTML, false},
    {TReportOpenIn::rpoODT, report::TExportFormat::ODT, false},
    {TReportOpenIn::rpoODS, report::TExportFormat::ODS, false},
    {TReportOpenIn::rpoJPEG, report::TExportFormat::JPEG, true},
    {TReportOpenIn::rpoTIFF, report::TExportFormat::TIFF, true},
};

// Sets the data set's fields to the result's column names, in column order, then appends one row
// per result record with the values in that same order.
void FillReportDataSet(TRunProject &project, const QString &sql)
{
    report::TReportDataSet &frxDBDataset = project.frxDBDataset;
    QSqlQuery query = project.SQLConnection.Open(sql);
    const QSqlRecord record = query.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields.append(record.fieldName(i));
    frxDBDataset.setFields(fields);
    frxDBDataset.UserName = QStringLiteral("Report");
    QVariantList values;
    while (query.next()) {
        // The list is reused, so it is emptied first; each appendRow call gets only the current
        // record's values.
        values.clear();
        for (int i = 0; i < record.count(); ++i)
            values.append(query.value(i));
        frxDBDataset.appendRow(values);
    }
}

} // namespace

QString ReportFolder() { return platform::exeFolder() + QStringLiteral("Report"); }

void ReportAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    // Report buttons start with id -1 when their form is built. While the id is -1, the form's
    // unsaved record is saved first, and a failed save ends the action here. Once the id is set,
    // this step is skipped.
    if (button.dbGeneralTableId == -1 && !AutoSaveRecord(project, button, owner))
        return;

    if (!button.dbResultControl.isEmpty()) {
        // A null grid has already been reported to the user by ResultGrid.
        TdbStringGridEx *grid = ResultGrid(owner.FormWidget(), button, owner);
        if (!grid)
            return;
        if (grid->dbListId.isEmpty()) {
            platform::messageBox(owner.FormWidget(), Lang.Please_select_record_in_grid,
                                 Lang.Info, platform::Icon::Information);
            return;
        }
        const int id = grid->dbItemID();
        // An id of -1 means no row is selected. The message is the same as above, but its title is
        // Error.
        if (id == -1) {
            platform::messageBox(owner.FormWidget(), Lang.Please_select_record_in_grid,
                                 Lang.Error, platform::Icon::Information);
            return;
        }
        // The id stays on the button, so later presses no longer trigger the auto-save.
        button.dbGeneralTableId = id;
    }

    // The record id is substituted before the control placeholders, so text taken from controls is
    // never scanned for the record-id placeholder.
    const QString text = ReplaceControlPlaceholders(
        ReplaceRecordIdPlaceholder(button.dbSQL, button.dbGeneralTableId), owner,
        TPlaceholderUse::Report);
    // Without a statement the templates see the data of the previous report.
    if (!text.isEmpty())
        FillReportDataSet(project, text);

    report::TReport &frxReport = project.frxReport;
    // With no template, the report is cleared, given only the data set, and opened in the designer
    // with the report folder passed for both folder arguments.
    if (button.dbReportFile.isEmpty()) {
        frxReport.clear();
        frxReport.addDataSet(&project.frxDBDataset);
        frxReport.designReport(owner.FormWidget(), ReportFolder(), ReportFolder());
        return;
    }

    const QString path = ReportFolder() + QLatin1Char('/') + button.dbReportFile;
    // The message shows the full native path that was looked for.
    if (!QFileInfo(path).isFile()) {
        platform::messageBox(owner.FormWidget(),
                             Lang.Report_file_not_found + QStringLiteral(":\r")
                                 + platform::nativeAbsolutePath(path),
                             Lang.Error, platform::Icon::Information);
        return;
    }
    frxReport.addDataSet(&project.frxDBDataset);
    frxReport.loadFromFile(path);

    switch (button.dbReportOpenIn) {
    case TReportOpenIn::rpoPreview:
        // The preview is shown without an explicit prepareReport; printing and every export
        // prepare the report first.
        frxReport.showReport(owner.FormWidget());
        return;
    case TReportOpenIn::rpoPrint:
        frxReport.prepareReport();
        frxReport.print(owner.FormWidget());
        return;
    default:
        break;
    }
    for (const TExportDestination &destination : exportDestinations) {
        if (destination.openIn != button.dbReportOpenIn)
            continue;
        frxReport.prepareReport();
        // The save dialog proposes the report's own name; other exports go to a new
        // temporary file.
        const QString fileName =
            destination.askForFile
                ? report::proposedExportName(button.dbReportFile, destination.format)
                : platform::newTempFileWithExtension(
                      report::exportFilterInfo(destination.format).extension);
        // The two flags are always opposites. If the export throws, the temporary file is removed
        // and the exception goes on to the caller. A file the user picked is left untouched.
        try {
            frxReport.exportTo(destination.format, fileName, destination.askForFile,
                               !destination.askForFile, owner.FormWidget());
        } catch (...) {
            // The unique name was reserved for this export only.
            if (!destination.askForFile)
                QFile::remove(fileName);
            throw;
        }
        return;
    }
}
