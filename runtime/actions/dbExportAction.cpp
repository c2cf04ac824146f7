#include "runtime/actions/dbExportAction.h"

#include "formats/SpreadsheetFile.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/actions/dbProject.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/controls/uLang.h"

#include <QFile>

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
        // Straight from the grid's rows: no copy of the whole grid is made on the way.
        const int columns = grid->ColCount();
        formats::writeGridSpreadsheet(fileName, grid->RowCount(),
                                      [grid, columns](qsizetype row, QStringList &cells) {
                                          for (int column = 0; column < columns; ++column)
                                              cells.append(grid->Cells(column, int(row)));
                                      });
    } catch (...) {
        QFile::remove(fileName);
        throw;
    }
    // The spreadsheet program opens the file and stays open for the user.
    platform::openDocument(fileName);
}
