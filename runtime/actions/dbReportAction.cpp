#include "runtime/app/main.h"

#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/actions/dbPlaceholders.h"
#include "runtime/actions/dbRecordActions.h"
#include "runtime/actions/dbResultGrid.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

namespace {

// The folder of the project's report templates.
QString reportFolder() { return platform::exeFolder() + QStringLiteral("Report"); }

struct TExportDestination {
    TReportOpenIn openIn;
    report::TExportFormat format;
    // The export filters that open their result; the picture filters let the user pick the
    // file and leave it there.
    bool askForFile;
};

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

} // namespace

void TfrmMainCorvinaRun::FillReportDataSet(const QString &sql)
{
    QSqlQuery query = SQLConnection.Open(sql);
    const QSqlRecord record = query.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields.append(record.fieldName(i));
    frxDBDataset.setFields(fields);
    frxDBDataset.UserName = QStringLiteral("Report");
    QVariantList values;
    while (query.next()) {
        values.clear();
        for (int i = 0; i < record.count(); ++i)
            values.append(query.value(i));
        frxDBDataset.appendRow(values);
    }
}

void TfrmMainCorvinaRun::ReportAction(TdbButton &button, TFormOwner &owner)
{
    if (button.dbGeneralTableId == -1 && !AutoSaveRecord(*this, button, owner))
        return;

    if (!button.dbResultControl.isEmpty()) {
        TdbStringGridEx *grid = ResultGrid(owner.FormWidget(), button, owner);
        if (!grid)
            return;
        if (grid->dbListId.isEmpty()) {
            platform::messageBox(owner.FormWidget(), Lang.Please_select_record_in_grid,
                                 Lang.Info, platform::Icon::Information);
            return;
        }
        const int id = grid->dbItemID();
        if (id == -1) {
            platform::messageBox(owner.FormWidget(), Lang.Please_select_record_in_grid,
                                 Lang.Error, platform::Icon::Information);
            return;
        }
        button.dbGeneralTableId = id;
    }

    const QString text = ReplaceControlPlaceholders(
        ReplaceRecordIdPlaceholder(button.dbSQL, button.dbGeneralTableId), owner,
        TPlaceholderUse::Report);
    // Without a statement the templates see the data of the previous report.
    if (!text.isEmpty())
        FillReportDataSet(text);

    if (button.dbReportFile.isEmpty()) {
        frxReport.clear();
        frxReport.addDataSet(&frxDBDataset);
        frxReport.designReport(owner.FormWidget(), reportFolder(), reportFolder());
        return;
    }

    const QString path = reportFolder() + QLatin1Char('/') + button.dbReportFile;
    if (!QFileInfo(path).isFile()) {
        platform::messageBox(owner.FormWidget(),
                             Lang.Report_file_not_found + QStringLiteral(":\r")
                                 + platform::nativeAbsolutePath(path),
                             Lang.Error, platform::Icon::Information);
        return;
    }
    frxReport.addDataSet(&frxDBDataset);
    frxReport.loadFromFile(path);

    switch (button.dbReportOpenIn) {
    case TReportOpenIn::rpoPreview:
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
        const QString fileName =
            destination.askForFile
                ? QString()
                : platform::newTempFileWithExtension(
                      report::exportFilterInfo(destination.format).extension);
        try {
            frxReport.exportTo(destination.format, fileName, destination.askForFile,
                               !destination.askForFile, owner.FormWidget());
        } catch (...) {
            // The unique name was reserved for this export only.
            if (!fileName.isEmpty())
                QFile::remove(fileName);
            throw;
        }
        return;
    }
}

void TfrmMainCorvinaRun::mniReportClick()
{
    frxReport.designReport(this, reportFolder(), reportFolder());
}
