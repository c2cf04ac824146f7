/*
 * Holds a data set's cells in one flat vector, row after row, with the field count as the row
 * width; rowCount and value derive every position from that width. Field and data-set names are
 * matched without letter case.
 */
#include "report/DataSet.h"

namespace report {

void TReportDataSet::setFields(const QStringList &fieldNames)
{
    m_fields = fieldNames;
    // Old cells would no longer line up with a new field count, so they are dropped.
    m_cells.clear();
}

int TReportDataSet::fieldIndex(const QString &fieldName) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TReportDataSet::appendRow(const QVariantList &values)
{
    const qsizetype columns = m_fields.size();
    // Each row adds exactly one cell per field: missing values become null and extra ones are
    // dropped.
    for (qsizetype i = 0; i < columns; ++i)
        m_cells.push_back(i < values.size() ? values.at(i) : QVariant());
}

int TReportDataSet::rowCount() const
{
    return m_fields.isEmpty() ? 0 : int(m_cells.size() / size_t(m_fields.size()));
}

const QVariant &TReportDataSet::value(int row, int column) const
{
    static const QVariant none;
    const size_t columns = size_t(m_fields.size());
    if (row < 0 || column < 0 || size_t(column) >= columns)
        return none;
    // With 3 fields, row 2 column 1 is cell 7; any position outside the cells returns a static
    // null, so the returned reference stays valid.
    const size_t cell = size_t(row) * columns + size_t(column);
    return cell < m_cells.size() ? m_cells[cell] : none;
}

int dataSetIndex(const QList<const TReportDataSet *> &dataSets, const QString &userName)
{
    for (qsizetype i = 0; i < dataSets.size(); ++i)
        if (dataSets.at(i)->UserName.compare(userName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace report
