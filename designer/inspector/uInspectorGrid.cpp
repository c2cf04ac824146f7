#include "designer/inspector/uInspectorGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QStyledItemDelegate>

class TInspectorGrid::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const TInspectorRow &row = rows.at(index.row());
        return index.column() == 0 ? row.Name : row.Value;
    }
    void reset(const QList<TInspectorRow> &newRows)
    {
        beginResetModel();
        rows = newRows;
        endResetModel();
    }
    QList<TInspectorRow> rows;
};

class TInspectorGrid::Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

TInspectorGrid::TInspectorGrid(QWidget *parent)
    : QTableView(parent), m_model(new Model(this)), m_delegate(new Delegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool inside = now && (now == this || isAncestorOf(now));
        if (inside == m_hasFocus)
            return;
        m_hasFocus = inside;
        if (inside && OnEnter)
            OnEnter();
        else if (!inside && OnExit)
            OnExit();
    });
}

TInspectorGrid::~TInspectorGrid() = default;

void TInspectorGrid::Clear() { m_model->reset({}); }
void TInspectorGrid::SetRows(const QList<TInspectorRow> &rows) { m_model->reset(rows); }
void TInspectorGrid::AppendRow(const TInspectorRow &row)
{
    QList<TInspectorRow> rows = m_model->rows;
    rows.append(row);
    m_model->reset(rows);
}
int TInspectorGrid::RowCount() const { return int(m_model->rows.size()); }
const TInspectorRow &TInspectorGrid::Row(int index) const { return m_model->rows.at(index); }
QList<TInspectorRow> TInspectorGrid::Rows() const { return m_model->rows; }
int TInspectorGrid::FindRow(const QString &name) const
{
    for (int i = 0; i < RowCount(); ++i)
        if (m_model->rows.at(i).Name == name)
            return i;
    return -1;
}
QString TInspectorGrid::Value(const QString &name) const
{
    const int i = FindRow(name);
    return i < 0 ? QString() : m_model->rows.at(i).Value;
}
void TInspectorGrid::SetValue(const QString &name, const QString &value)
{
    const int i = FindRow(name);
    if (i < 0)
        return;
    m_model->rows[i].Value = value;
    emit m_model->dataChanged(m_model->index(i, 1), m_model->index(i, 1));
}
int TInspectorGrid::CurrentRow() const { return currentIndex().row(); }
void TInspectorGrid::SetCurrentRow(int index) { setCurrentIndex(m_model->index(index, 1)); }
QString TInspectorGrid::CurrentRowName() const
{
    const int i = CurrentRow();
    return i < 0 || i >= RowCount() ? QString() : m_model->rows.at(i).Name;
}
void TInspectorGrid::SetColWidths(int nameWidth, int valueWidth)
{
    setColumnWidth(0, nameWidth);
    setColumnWidth(1, valueWidth);
}
