#include "designer/tables/uStringGridTable.h"

#include "designer/app/uLang.h"
#include "designer/app/uProjectInfo.h"
#include "formats/TableModel.h"
#include "platform/Host.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QStandardItemModel>

using designer::Lang;

namespace {
const QString gridPrefix = QStringLiteral("grid_");
}

namespace TableCells {
const QString counterPrefix = QStringLiteral("(COUNTER:");
const QString calculatedPrefix = QStringLiteral("(CALCULATED:");

QString counterName() { return QLatin1Char('(') + Lang.COUNTER + QLatin1Char(')'); }
QString counterType(const QString &beginValue) { return counterPrefix + beginValue + QLatin1Char(')'); }
QString linkName(const QString &parentTable)
{
    return QStringLiteral("(id_") + parentTable + QLatin1Char(')');
}
QString linkType(const QString &parentTable, bool cascade)
{
    return QLatin1Char('[') + parentTable + QLatin1Char(']')
         + (cascade ? QStringLiteral("^") : QString());
}
QString calculatedType(const QString &expression)
{
    return calculatedPrefix + formats::encodeCalculatedExpression(expression) + QLatin1Char(')');
}
QString calculatedExpression(const QString &typeCell)
{
    if (!typeCell.startsWith(calculatedPrefix))
        return {};
    return formats::decodeCalculatedExpression(
        typeCell.mid(calculatedPrefix.size(), typeCell.size() - calculatedPrefix.size() - 1));
}
} // namespace TableCells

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

namespace {
const QString listSeparator = QStringLiteral("\r\n");

// Names compared as the user's locale lower-cases them.
bool sameLowered(const QString &a, const QString &b)
{
    const QLocale locale = QLocale::system();
    return locale.toLower(a) == locale.toLower(b);
}
} // namespace

TStringGridTable *TTableEditor::GridOf(const QString &TableName) const
{
    return m_owner.FindAs<TStringGridTable>(gridPrefix + TableName);
}

QString TTableEditor::GetListDBTables() const
{
    QStringList names;
    for (const TTablePanel *panel : Panels())
        for (const TStringGridTable *grid :
             panel->findChildren<TStringGridTable *>(Qt::FindDirectChildrenOnly))
            names.append(grid->TableName());
    return names.join(listSeparator);
}

bool TTableEditor::TableExists(const QString &TableName) const
{
    for (const TTablePanel *panel : Panels())
        if (panel->Grid && sameLowered(panel->Grid->TableName(), TableName))
            return true;
    return false;
}

QString TTableEditor::GetListDBFields(const QString &TableName) const
{
    QStringList fields;
    if (const TStringGridTable *grid = GridOf(TableName))
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QString name = grid->Cells(0, row);
            if (!name.isEmpty() && !grid->Cells(1, row).isEmpty()
                && !name.startsWith(QLatin1Char('(')))
                fields.append(name);
        }
    return fields.join(listSeparator);
}

QString TTableEditor::GetListDBFieldsEx(const QString &TableName) const
{
    QStringList fields;
    if (const TStringGridTable *grid = GridOf(TableName))
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QString name = grid->Cells(0, row);
            const QString type = grid->Cells(1, row);
            if (!name.isEmpty() && !type.isEmpty())
                fields.append(name + QLatin1Char('=') + type + QLatin1Char('=')
                              + (grid->CheckValue(row) ? QStringLiteral("True")
                                                       : QStringLiteral("False")));
        }
    return fields.join(listSeparator);
}

QString TTableEditor::GetListDBFieldsEx2(const QString &TableName) const
{
    const TStringGridTable *grid = GridOf(TableName);
    if (!grid)
        return {};
    QStringList fields{QStringLiteral("id")};
    for (int row = 1; row < grid->RowCount(); ++row) {
        QString name = grid->Cells(0, row);
        name.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        if (!name.isEmpty())
            fields.append(name);
    }
    return fields.join(listSeparator);
}

QString TTableEditor::GetFieldType(const QString &TableName, const QString &FieldName) const
{
    QString type;
    if (const TStringGridTable *grid = GridOf(TableName))
        for (int row = 1; row < grid->RowCount(); ++row)
            if (sameLowered(grid->Cells(0, row), FieldName))
                type = grid->Cells(1, row);
    if (type.startsWith(TableCells::calculatedPrefix))
        return QStringLiteral("CALCULATED");
    return type;
}

QString TTableEditor::GetListDBForeignKeys(const QString &TableName) const
{
    QStringList parents;
    if (const TStringGridTable *grid = GridOf(TableName))
        for (int row = 1; row < grid->RowCount(); ++row) {
            const QString type = grid->Cells(1, row);
            if (!grid->Cells(0, row).isEmpty() && type.startsWith(QLatin1Char('[')))
                parents.append(type.mid(1).section(QLatin1Char(']'), 0, 0));
        }
    return parents.join(listSeparator);
}

bool TTableEditor::TableIsDictionary(const QString &TableName) const
{
    const TStringGridTable *grid = GridOf(TableName);
    const auto *panel = grid ? qobject_cast<const TTablePanel *>(grid->parentWidget()) : nullptr;
    return panel && panel->DictionaryCheck->isChecked();
}

void TTableEditor::SetDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey,
                              TfrmCalcField *calcField)
{
    m_counter = counter;
    m_foreignKey = foreignKey;
    m_calcField = calcField;
}
