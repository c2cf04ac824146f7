/*
 * Writes a grid of strings as an .xlsx workbook through libxlsxwriter in constant-memory mode. The
 * list overload only wraps the callback overload. The callback overload asks for each row in turn,
 * writes every cell as a string in the title or body format, selects A1 and then closes the
 * workbook, which writes the file. Every failure goes through fail, which throws platform::Error
 * naming the file's absolute native path. Until the close, the unique_ptr frees the workbook
 * without writing it if a throw happens.
 */
#include "formats/SpreadsheetFile.h"

#include "platform/Error.h"
#include "platform/Paths.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <xlsxwriter.h>

namespace formats {

namespace {

// The first row's background colour as 0xRRGGBB, a grey with each channel at 200.
constexpr lxw_color_t titleFill = 0xC8C8C8;

struct WorkbookFree {
    void operator()(lxw_workbook *workbook) const { lxw_workbook_free(workbook); }
};
// Freed without writing anything when a step fails before the workbook is closed.
using Workbook = std::unique_ptr<lxw_workbook, WorkbookFree>;

// Marked noreturn, so the callers need no code after a failed step.
[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw platform::Error(QStringLiteral("Unable to write the spreadsheet %1: %2")
                              .arg(platform::nativeAbsolutePath(fileName), reason));
}

// lxw_strerror gives the library's own message text for an error code.
QString reasonOf(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }

// Both formats are made before any cell is written, which constant-memory mode needs. A null
// result from workbook_add_format is passed on, and the caller reports it as a failed allocation.
lxw_format *cellFormat(lxw_workbook *workbook, bool title)
{
    lxw_format *format = workbook_add_format(workbook);
    if (!format)
        return nullptr;
    format_set_border(format, LXW_BORDER_THIN);
    format_set_shrink(format);
    if (title) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, titleFill);
    }
    return format;
}

} // namespace

void writeGridSpreadsheet(const QString &fileName, const QList<QStringList> &rows)
{
    // The lambda holds rows by reference, which is sound only because the callback runs inside
    // this call.
    writeGridSpreadsheet(fileName, rows.size(),
                         [&rows](qsizetype row, QStringList &cells) { cells = rows.at(row); });
}

void writeGridSpreadsheet(const QString &fileName, qsizetype rowCount,
                          const std::function<void(qsizetype row, QStringList &cells)> &rowCells)
{
    // libxlsxwriter takes a C path, so the name is converted to the local 8-bit file name encoding
    // first.
    const QByteArray encodedName = QFile::encodeName(fileName);
    // Rows are written in order, so the library can flush each one as the next begins.
    lxw_workbook_options options{};
    // Constant-memory mode accepts rows only in ascending order, and the loop below keeps that
    // order.
    options.constant_memory = LXW_TRUE;
    Workbook workbook(workbook_new_opt(encodedName.constData(), &options));
    if (!workbook)
        fail(fileName, reasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), nullptr);
    lxw_format *titleFormat = cellFormat(workbook.get(), true);
    lxw_format *bodyFormat = cellFormat(workbook.get(), false);
    if (!sheet || !titleFormat || !bodyFormat)
        fail(fileName, reasonOf(LXW_ERROR_MEMORY_MALLOC_FAILED));

    QStringList cells;
    for (qsizetype row = 0; row < rowCount; ++row) {
        lxw_format *format = row == 0 ? titleFormat : bodyFormat;
        // The list is emptied before each call, so a row with fewer cells than the one before
        // keeps none of its cells.
        cells.clear();
        rowCells(row, cells);
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QByteArray text = cells.at(column).toUtf8();
            // A row or column past the sheet's end gives an error here, not a wrapped index.
            const auto sheetRow = static_cast<lxw_row_t>(std::min<qsizetype>(row, LXW_ROW_MAX));
            const auto sheetColumn =
                static_cast<lxw_col_t>(std::min<qsizetype>(column, LXW_COL_MAX));
            const lxw_error error =
                worksheet_write_string(sheet, sheetRow, sheetColumn, text.constData(), format);
            // Row and column are reported from 1, so index 0,0 reads as "row 1, column 1".
            if (error != LXW_NO_ERROR)
                fail(fileName, QStringLiteral("row %1, column %2: %3")
                                   .arg(row + 1)
                                   .arg(column + 1)
                                   .arg(reasonOf(error)));
        }
    }
    worksheet_activate(sheet);
    worksheet_set_selection(sheet, 0, 0, 0, 0);

    // Closing writes the file and frees the workbook whatever the outcome.
    const lxw_error error = workbook_close(workbook.release());
    if (error != LXW_NO_ERROR)
        fail(fileName, reasonOf(error));
}

} // namespace formats
