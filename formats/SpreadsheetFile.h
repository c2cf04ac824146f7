// The spreadsheet writer: a grid's rows as a workbook (.xlsx) of one sheet.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace formats {

// Writes the rows of a grid as a workbook (.xlsx) of one sheet: every cell a text cell, thin
// borders around every cell, text shrunk to fit, the first row (the grid's titles) grey, A1
// selected. An existing file of that name is replaced. Throws platform::Error naming the file
// when it cannot be written or a cell does not fit a sheet.
void writeGridSpreadsheet(const QString &fileName, const QList<QStringList> &rows);
// The same, each row's cells asked for in turn and written at once: the workbook keeps one row
// in memory, however many there are. `rowCells` fills the (emptied) list with row `row`'s cells.
void writeGridSpreadsheet(const QString &fileName, qsizetype rowCount,
                          const std::function<void(qsizetype row, QStringList &cells)> &rowCells);

} // namespace formats
