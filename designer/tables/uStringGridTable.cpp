#include "designer/tables/uStringGridTable.h"

#include "designer/app/uLang.h"
#include "designer/app/uProjectInfo.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QStandardItemModel>

using designer::Lang;

namespace {
const QString gridPrefix = QStringLiteral("grid_");
}

TStringGridTable::TStringGridTable(QWidget *parent) : QTableView(parent)
{
    auto *model = new QStandardItemModel(1, 4, this);
    model->setHorizontalHeaderLabels({Lang.Field_name, Lang.Field_type, Lang.required, {}});
    setModel(model);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int widths[] = {100, 100, 90, 30};
    for (int column = 0; column < 4; ++column)
        setColumnWidth(column, widths[column]);
}

QString TStringGridTable::TableName() const { return objectName().mid(gridPrefix.size()); }

namespace {
QStandardItemModel &cellsOf(const TStringGridTable &grid)
{
    return *static_cast<QStandardItemModel *>(grid.model());
}
} // namespace

// Row 0 of the cells is the title row, which the view shows as its header.
int TStringGridTable::RowCount() const { return cellsOf(*this).rowCount() + 1; }
void TStringGridTable::SetRowCount(int rowCount) { cellsOf(*this).setRowCount(qMax(0, rowCount - 1)); }
QString TStringGridTable::Cells(int column, int row) const
{
    if (row == 0)
        return cellsOf(*this).headerData(column, Qt::Horizontal).toString();
    return cellsOf(*this).data(cellsOf(*this).index(row - 1, column)).toString();
}
void TStringGridTable::SetCells(int column, int row, const QString &text)
{
    if (row == 0)
        cellsOf(*this).setHeaderData(column, Qt::Horizontal, text);
    else
        cellsOf(*this).setData(cellsOf(*this).index(row - 1, column), text);
}
bool TStringGridTable::CheckValue(int row) const
{
    return cellsOf(*this).data(cellsOf(*this).index(row - 1, 2), Qt::UserRole).toBool();
}
void TStringGridTable::SetCheckValue(int row, bool value)
{
    cellsOf(*this).setData(cellsOf(*this).index(row - 1, 2), value, Qt::UserRole);
}
void TStringGridTable::AddRowIfNeed()
{
    const int last = RowCount() - 1;
    if (last >= 1 && !Cells(0, last).isEmpty() && !Cells(1, last).isEmpty())
        SetRowCount(RowCount() + 1);
}

TTablePanel::TTablePanel(const QString &tableName, bool isDictionary, QWidget *parent)
    : QFrame(parent)
{
    Label = new QLabel(tableName, this);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    Label->move(10, 3);

    Grid = new TStringGridTable(this);
    Grid->setGeometry(10, 18, 348, 200);

    DictionaryCheck = new QCheckBox(Lang.The_table_is_dictionary, this);
    DictionaryCheck->setGeometry(10, 220, 200, DictionaryCheck->sizeHint().height());
    DictionaryCheck->setChecked(isDictionary);
    setFixedSize(Grid->geometry().right() + 1, DictionaryCheck->geometry().bottom() + 1);
}

TTableEditor::TTableEditor(QScrollArea &scrollBox, TComponentList &owner, QWidget &messageOwner)
    : m_scrollBox(scrollBox), m_owner(owner), m_messageOwner(messageOwner)
{
    m_scrollBox.viewport()->installEventFilter(this);
}

bool TTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        ScrollBoxTablesResize();
    return QObject::eventFilter(watched, event);
}

TStringGridTable *TTableEditor::CreateNewTableGrid(const QString &nameTable, bool isDictionary)
{
    if (m_owner.Find(gridPrefix + nameTable))
        return nullptr;
    // The name is checked before anything exists, so that a refused name leaves no panel.
    CheckComponentName(m_owner, gridPrefix + nameTable);
    auto *panel = new TTablePanel(nameTable, isDictionary, m_scrollBox.widget());
    panel->Grid->setObjectName(gridPrefix + nameTable);
    m_owner.Add(panel->Grid);
    panel->show();
    ScrollBoxTablesResize();
    MarkProjectChanged(true);
    return panel->Grid;
}

bool TTableEditor::IsValidTableName(const QString &TableName)
{
    const auto refuse = [this](const QString &text) {
        platform::messageBox(&m_messageOwner, text, Lang.Error, platform::Icon::Information);
        return false;
    };
    if (!TableName.isEmpty() && TableName.front() >= QLatin1Char('0')
        && TableName.front() <= QLatin1Char('9'))
        return refuse(Lang.The_first_character_in_the_name_of_table_can_not_be_number);
    for (const QChar c : TableName) {
        const bool latinOrDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                               || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                               || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!latinOrDigit)
            return refuse(Lang.The_name_of_table_may_be_only_English_characters);
    }
    return true;
}

QList<TTablePanel *> TTableEditor::Panels() const
{
    return m_scrollBox.widget()->findChildren<TTablePanel *>(Qt::FindDirectChildrenOnly);
}

void TTableEditor::DestroyTables()
{
    QList<TTablePanel *> panels = Panels();
    while (!panels.isEmpty())
        delete panels.takeLast();
}

void TTableEditor::ScrollBoxTablesResize()
{
    QWidget *content = m_scrollBox.widget();
    const int pageWidth = m_scrollBox.viewport()->width();
    int x = 0;
    int y = 0;
    int bottom = 0;
    const QList<TTablePanel *> panels = Panels();
    for (TTablePanel *panel : panels) {
        const int w = panel->width();
        if (x + w < pageWidth) {
            panel->move(x, y);
            x += w;
        } else if (x == 0 && y == 0) {
            // The first panel does not fit: the page is too narrow to lay anything out.
            break;
        } else {
            y += panel->height();
            panel->move(0, y);
            x = w;
        }
        bottom = qMax(bottom, panel->geometry().bottom() + 1);
    }
    content->resize(pageWidth, bottom);
}

// The queries are filled in with the table editor; until then the model is empty.
QString TTableEditor::GetListDBTables() const { return {}; }
bool TTableEditor::TableExists(const QString &) const { return false; }
QString TTableEditor::GetListDBFields(const QString &) const { return {}; }
QString TTableEditor::GetListDBFieldsEx(const QString &) const { return {}; }
QString TTableEditor::GetListDBFieldsEx2(const QString &) const { return {}; }
QString TTableEditor::GetFieldType(const QString &, const QString &) const { return {}; }
QString TTableEditor::GetListDBForeignKeys(const QString &) const { return {}; }
bool TTableEditor::TableIsDictionary(const QString &) const { return false; }

void TTableEditor::SetDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey,
                              TfrmCalcField *calcField)
{
    m_counter = counter;
    m_foreignKey = foreignKey;
    m_calcField = calcField;
}
