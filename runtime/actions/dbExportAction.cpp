#include "runtime/actions/dbExportAction.h"

#include "formats/SpreadsheetFile.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"

#include <QFile>

namespace {

QList<QStringList> gridRows(const TdbStringGridEx &grid)
{
    QList<QStringList> rows;
    rows.reserve(grid.RowCount());
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        cells.reserve(grid.ColCount());
        for (int column = 0; column < grid.ColCount(); ++column)
            cells.append(grid.Cells(column, row));
        rows.append(cells);
    }
    return rows;
}

} // namespace

void GridToExcelAction(TRunProject &project, TdbButton &button, TFormOwner &owner)
{
    if (!platform::spreadsheetProgramAvailable()) {
        platform::messageBox(project.MessageOwner(), Lang.Your_computer_does_not_have_Excel,
                             Lang.Error, platform::Icon::Information);
        return;
    }
    TdbStringGridEx *grid = project.ResultGrid(button, owner);
    if (!grid)
        return;

    const QString fileName = platform::newTempFileWithExtension(QStringLiteral(".xlsx"));
    try {
        formats::writeGridSpreadsheet(fileName, gridRows(*grid));
    } catch (...) {
        QFile::remove(fileName);
        throw;
    }
    // The spreadsheet program opens the file and stays open for the user.
    platform::openDocument(fileName);
}
