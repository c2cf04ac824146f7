// A report's data sets: rows held in memory that templates name by their UserName.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The rows a report is filled from, held in memory so that a report can walk them more than
// once (a report that shows its page count is laid out twice).
namespace report {

class TReportDataSet {
public:
    // The name under which templates see the data: [Name."field"].
    QString UserName;

    void setFields(const QStringList &fieldNames);
    const QStringList &fields() const { return m_fields; }
    // The field's column, matched without letter case; -1 when the data set has none.
    int fieldIndex(const QString &fieldName) const;

    // One row; `values` holds one value per field (missing ones are null).
    void appendRow(const QVariantList &values);
    int rowCount() const;
    const QVariant &value(int row, int column) const;

private:
    QStringList m_fields;
    std::vector<QVariant> m_cells; // row after row
};

// The data set templates know as `userName` (letter case aside), -1 when none is.
int dataSetIndex(const QList<const TReportDataSet *> &dataSets, const QString &userName);

} // namespace report
