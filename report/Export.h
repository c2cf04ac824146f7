// Export filters: a prepared report written as PDF, HTML, RTF, XLSX, ODT, ODS, JPEG or TIFF.
#pragma once

#include "report/PreparedReport.h"

#include <QString>
#include <functional>

// Export filters: each writes a prepared report to a file. Throws platform::Error
// "Unable to write to <path>: <why>" when the file cannot be written.
namespace report {

enum class TExportFormat { PDF, HTML, RTF, XLSX, ODT, ODS, JPEG, TIFF };

struct TExportFilterInfo {
    QString name;          // "PDF file"
    QString extension;     // ".pdf" (".xlsx" for the spreadsheet)
    QString dialogFilter;  // Qt filter for the save dialog
};

// The name and dialog filter in the interface language.
TExportFilterInfo exportFilterInfo(TExportFormat format);

// The file name a save dialog proposes for exporting the report read from `reportFile`: its
// base name with the filter's extension; empty for a report that has no file yet.
QString proposedExportName(const QString &reportFile, TExportFormat format);

// Called with the pages written so far and the page count; a long export shows its progress
// through it.
using TExportProgress = std::function<void(int done, int total)>;

// PDF: one PDF page per page, text as text. HTML: one file, each page a block of absolutely
// placed boxes. RTF: the pages' texts in positioned frames, a page break between pages.
// XLSX: one sheet, the texts in rows and columns following their positions. ODT and ODS:
// OpenDocument packages ("mimetype" first and stored, META-INF/manifest.xml, content.xml,
// styles.xml). JPEG: the first page at `fileName`, the next ones at "<base>.2.jpg" and on.
// TIFF: one multi-page file, one image per page.
void exportReport(const TPreparedReport &report, TExportFormat format, const QString &fileName,
                  const TExportProgress &progress = {});

} // namespace report
