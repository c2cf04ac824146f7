// The table structure editor: a panel per table, with the grid of its field rows.
#pragma once

#include "designer/base/uTableQueries.h"
#include "formats/TableModel.h"
#include "platform/Components.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QTableView>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;
class TFieldRowsModel;
class TStringGridTable;
class TfrmCounter;
class TfrmForeignKey;

// The cell texts by which a field row says what kind of field it is. The name cell of a row the
// editor names itself begins with "(".
namespace TableCells {
extern const QString counterPrefix;    // "(COUNTER:" begin value ")"
extern const QString calculatedPrefix; // "(CALCULATED:" encoded expression ")"
QString counterName();                 // "(" + the COUNTER text + ")"
QString counterType(const QString &beginValue);
QString linkName(const QString &parentTable); // "(id_" + parent + ")"
// "[" + parent + "]", with "^" when deleting a parent record deletes its children.
QString linkType(const QString &parentTable, bool cascade);
// Whether a name begins with a digit, which no table name of the database may.
bool startsWithDigit(const QString &name);
// The parent table of a link's type cell; none for any other cell.
std::optional<QString> linkParent(const QString &typeCell);
QString calculatedType(const QString &expression);
// The expression of a calculated type cell, decoded; empty for any other cell.
QString calculatedExpression(const QString &typeCell);
// The type cell of a stored type, in the interface language, and back.
QString storedTypeText(formats::TStoredType type);
std::optional<formats::TStoredType> storedTypeOfText(const QString &text);
} // namespace TableCells

// The type list the field grids of one editor share: it stands over the current type cell of
// one grid at a time, and keeps no state of its own between them. One list per grid made
// opening a project of many tables slow.
class TTypeList : public QComboBox {
    Q_OBJECT
public:
    // Rests on `home`, hidden, while no grid's panel holds it.
    explicit TTypeList(QWidget *home);
    // The items again in the interface language, when that changed since.
    void TakeLanguage();
    // Goes onto the grid's panel, for the grid.
    void StandFor(TStringGridTable &grid);
    bool StandsFor(const TStringGridTable &grid) const;
    // Back home, hidden, when it is on a panel that goes.
    void GoHome(const QWidget &leaving);
    // The widths of a grid's columns, measured once for the titles and fonts of the grids: by
    // the grid given, or by one made for it.
    const std::array<int, 4> &ColumnWidths(const TStringGridTable &grid);
    const std::array<int, 4> &ColumnWidths();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the widths are measured for: the titles in the interface language and the font.
    struct TWidthsKey {
        std::array<QString, 3> titles;
        QFont font;
        bool operator==(const TWidthsKey &) const = default;
    };
    TWidthsKey WidthsKey() const;
    // The items, none of them current, and the drop-down as wide as the longest.
    void TakeItems(const QStringList &items);
    QPointer<QWidget> m_home;
    QPointer<TStringGridTable> m_owner;
    QStringList m_items;
    std::optional<std::array<int, 4>> m_widths;
    TWidthsKey m_widthsKey;
};

// The field grid of one table: its component name is "grid_" + the table's name. Column 0 holds
// the field names, column 1 the types (chosen in the type list laid over the cell), column 2
// the "Not null" flags and column 3 the delete marks; the last row is where a new field is typed.
class TStringGridTable : public QTableView {
    Q_OBJECT
public:
    enum { ColName = 0, ColType = 1, ColCheck = 2, ColDelete = 3 };
    // The items of the type list that open a dialog instead of naming a type.
    enum { TypeCounter = 9, TypeRelationship = 10, TypeCalculated = 11 };
    using TCellEvent = std::function<void(TStringGridTable *Sender, int ACol, int ARow)>;
    using TChangeTableEvent = std::function<void(TStringGridTable *Sender)>;

    // The grid of a table's rows; the rows outlive it.
    TStringGridTable(TFieldRowsModel &rows, TTypeList &typeList, QWidget *parent);
    // The table's name: the component name less "grid_".
    QString TableName() const;

    // The cells as the table model: row 0 is the title row, rows 1 and up the field rows.
    int RowCount() const;
    void SetRowCount(int rowCount);
    QString Cells(int column, int row) const;
    void SetCells(int column, int row, const QString &text);
    // The "Not null" flag of a field row.
    bool CheckValue(int row) const;
    void SetCheckValue(int row, bool value);
    // Appends a new-field row when the last row's name and type cells are both filled.
    void AddRowIfNeed();

    // What the user puts into a cell, by typing or through the type list: a completed last row
    // gets a new-field row after it.
    void SetEditText(int ACol, int ARow, const QString &Value);
    // What the user typed into a name cell: taken, or refused with a message when the database
    // could not take it or another row has it, and offered again in the cell's editor.
    void NameTyped(int ARow, const QString &Value);
    // Why a name cannot be a field of this table; empty when it can.
    QString NameRefusal(int ARow, const QString &Value) const;
    // Takes what the open name cell's editor holds, as Enter would.
    void ApplyEdit();
    // The refused text the name cell's editor opens with, once.
    std::optional<QString> TakeRefusedName(int ARow);
    // The row of the current cell; 0 when there is none.
    int CurrentRow() const;
    // Whether a click on the delete cell of a field row removes it: never the only field row
    // (the title row keeps one below it), nor the empty new-field row itself.
    bool CanDeleteRow(int row) const;
    // Removes a field row with its flag; false when the row may not go.
    bool DeleteRow(int row);

    // The type list, laid over a type cell while that cell is current; the editor's grids share
    // it.
    QComboBox *ComboBox = nullptr;

    TCellEvent OnForeignKeySelectEvent;
    TCellEvent OnCounterTypeSelectEvent;
    TCellEvent OnCalculatedTypeSelectEvent;
    TChangeTableEvent OnChangeTableEvent;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    friend class TTypeList;
    void AddRow();
    void DoForeignKeySelect(int ACol, int ARow);
    void DoCounterTypeSelect(int ACol, int ARow);
    void DoCalculatedTypeSelect(int ACol, int ARow);
    void DoChangeTable();
    void GridSelectCell(const QModelIndex &current);
    void ComboBoxChange(int index);
    void HideTypeList();
    bool TypeListShown() const;
    // What the type list is given while it stands for this grid: keys and the wheel.
    bool TypeListEvent(QEvent *event);
    // The click or key on a check or delete cell of a field row; false for other cells.
    bool CellCommand(int column, int row);
    // The cell under the mouse; invalid outside the rows.
    QModelIndex CellAt(const QPoint &pos) const;

    TFieldRowsModel *m_rows = nullptr;
    QPointer<TTypeList> m_typeList;
    int m_refusedRow = 0;
    QString m_refusedName;
};

// The field rows of one table (grid rows 1 and up; the title row is the view's header). They
// are the table's cells whether or not its grid is built yet.
class TFieldRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QString name;
        QString type;
        bool notNull = false;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Row &row = rows[index.row()];
        switch (index.column()) {
        case TStringGridTable::ColName: return row.name;
        case TStringGridTable::ColType: return row.type;
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return titles[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        switch (index.column()) {
        case TStringGridTable::ColName: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        // The type list edits the type cell; the flag and delete cells are commands.
        case TStringGridTable::ColType: return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        default: return Qt::ItemIsEnabled;
        }
    }

    void setText(int column, int row, const QString &text)
    {
        if (row < 0 || row >= rows.size())
            return;
        QString &cell = column == TStringGridTable::ColName ? rows[row].name : rows[row].type;
        if (column != TStringGridTable::ColName && column != TStringGridTable::ColType)
            return;
        cell = text;
        emit dataChanged(index(row, column), index(row, column));
    }
    void setTitle(int column, const QString &text)
    {
        titles[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    void setNotNull(int row, bool value)
    {
        rows[row].notNull = value;
        emit dataChanged(index(row, TStringGridTable::ColCheck), index(row, TStringGridTable::ColCheck));
    }
    void resize(int count)
    {
        count = qMax(0, count);
        const int old = static_cast<int>(rows.size());
        if (count > old) {
            beginInsertRows({}, old, count - 1);
            rows.resize(count);
            endInsertRows();
        } else if (count < old) {
            beginRemoveRows({}, count, old - 1);
            rows.resize(count);
            endRemoveRows();
        }
    }
    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        rows.removeAt(row);
        endRemoveRows();
    }

    // The cells as the grid numbers them: row 0 is the title row, rows 1 and up the field
    // rows.
    int RowCount() const { return static_cast<int>(rows.size()) + 1; }
    void SetRowCount(int rowCount) { resize(rowCount - 1); }
    QString Cells(int column, int row) const
    {
        if (row == 0)
            return column >= 0 && column < 4 ? titles[column] : QString();
        if (row < 1 || row >= RowCount())
            return {};
        return data(index(row - 1, column), Qt::DisplayRole).toString();
    }
    void SetCells(int column, int row, const QString &text)
    {
        if (row == 0) {
            if (column >= 0 && column < 4)
                setTitle(column, text);
        } else {
            setText(column, row - 1, text);
        }
    }
    bool CheckValue(int row) const { return row >= 1 && row < RowCount() && rows[row - 1].notNull; }
    void SetCheckValue(int row, bool value)
    {
        if (row >= 1 && row < RowCount())
            setNotNull(row - 1, value);
    }
    // The table's name: the component name less "grid_"; the rows stand for the table in the
    // main window's components until the grid is built.
    QString TableName() const;

    QList<Row> rows;
    std::array<QString, 4> titles;
};


// One table on the "Database tables" page: its label, delete and rename buttons, dictionary
// check box and field grid. The rows are the table's; the grid showing them is built when the
// panel first comes near the page's view or anything asks for it, as a project of many tables
// shows few.
class TTablePanel : public QFrame {
    Q_OBJECT
public:
    TTablePanel(const QString &tableName, bool isDictionary, TTypeList &typeList, QWidget *parent);
    QString TableName() const;
    // A table leaving the page has none.
    void SetTableName(const QString &name);
    TStringGridTable &BuildGrid();
    // Shown on the page with its grid: a panel read from a file waits, hidden, until it comes
    // near the page's view or anything asks for it.
    void Realize();
    // Told each grid once it is built.
    std::function<void(TStringGridTable &)> OnGridBuilt;
    TFieldRowsModel *Rows = nullptr;

    QLabel *Label = nullptr;
    QWidget *ToolBar = nullptr;
    QToolButton *bDeleteTable = nullptr;
    QToolButton *bRenameTable = nullptr;
    QCheckBox *DictionaryCheck = nullptr;
    // None until built; Panels() and GridOf() build it and show the panel.
    TStringGridTable *Grid = nullptr;

private:
    TTypeList &m_typeList;
    QRect m_gridGeometry;
    bool m_realized = false;
};

// The table structure editor of the first page. The main window owns the grids (their names
// are checked against its components), the editor lays the panels out in its scroll box.
class TTableEditor : public QObject {
    Q_OBJECT
public:
    TTableEditor(QScrollArea &scrollBox, TComponentList &owner, QWidget &messageOwner);

    // A new table panel with its grid; none when the main window already has a table of that
    // name.
    TStringGridTable *CreateNewTableGrid(const QString &nameTable, bool isDictionary);
    // A new table panel whose grid is built when it comes into view: its rows.
    TFieldRowsModel *CreateNewTable(const QString &nameTable, bool isDictionary);
    // Letters of the Latin alphabet and digits, and a name the database can create; says why
    // not.
    bool IsValidTableName(const QString &TableName);
    // Not beginning with a digit, nor a word the database keeps for itself; says why not.
    bool IsCreatableTableName(const QString &TableName);
    // The keyboard into the first "Field name" cell of a table just made, in view: the user
    // names its first field without reaching for the mouse.
    void EnterFirstField(TStringGridTable &grid);
    // Removes every table panel, the last first.
    void DestroyTables();
    // While one lives, new tables wait for the page's layout until the last guard ends; a
    // file's reader creates all its tables in one go.
    class LoadingGuard {
    public:
        explicit LoadingGuard(TTableEditor &editor);
        ~LoadingGuard();
        LoadingGuard(const LoadingGuard &) = delete;
        LoadingGuard &operator=(const LoadingGuard &) = delete;

    private:
        TTableEditor &m_editor;
    };
    // The panels in rows as wide as the page allows.
    void ScrollBoxTablesResize();
    // Every panel, shown with its grid.
    QList<TTablePanel *> Panels() const;
    // The calculated type's editor is handed in as a function (the calculated-field dialog lives
    // in a room above): it edits the expression in place and says whether it was accepted.
    void SetDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey,
                    std::function<bool(QString &expression)> editCalculated);

    // The table model as lists: CR LF between the items, none after the last.
    QString GetListDBTables() const;
    bool TableExists(const QString &TableName) const;
    QString GetListDBFields(const QString &TableName) const;
    QString GetListDBFieldsEx(const QString &TableName) const;
    QString GetListDBFieldsEx2(const QString &TableName) const;
    // One field row as its cells hold it.
    struct FieldRow {
        QString name;
        QString type;
        bool notNull = false;
    };
    // The field rows of a table that hold a name or a type (or both), row 1 to the last, as
    // values: a cell may hold any text, "=" among it.
    QList<FieldRow> FieldRows(const QString &TableName) const;
    QString GetFieldType(const QString &TableName, const QString &FieldName) const;
    QString GetListDBForeignKeys(const QString &TableName) const;
    bool TableIsDictionary(const QString &TableName) const;
    // The same lists as one record, bound to this editor, for the windows that offer them.
    const TTableQueries &Queries() const { return m_queries; }

    // The grid of a table, found without letter case and built if it was not; none when there
    // is no such table.
    TStringGridTable *GridOf(const QString &TableName) const;
    // The rows of a table, grid or not.
    TFieldRowsModel *RowsOf(const QString &TableName) const;

    // The field rows, of every table, that link to a table (letter case aside), in panel and
    // row order.
    struct LinkRow {
        TStringGridTable *grid;
        int row;
    };
    QList<LinkRow> LinksTo(const QString &TableName) const;
    // The links to a table now name it by another name: its column and its parent follow.
    void RenameLinks(const QString &from, const QString &to);

    // Takes what an open name cell's editor holds, before the project is saved or closed.
    void ApplyEdit();

    // The commands of a table panel's buttons.
    void DeleteTableClick(TTablePanel *panel);
    void RenameTableClick(TTablePanel *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void GridCounterTypeSelect(TStringGridTable *Sender, int ACol, int ARow);
    void GridForeignKeySelect(TStringGridTable *Sender, int ACol, int ARow);
    void GridCalculatedTypeSelect(TStringGridTable *Sender, int ACol, int ARow);
    void GridChangeTable(TStringGridTable *Sender);
    TTypeList &TypeList();
    QList<TTablePanel *> AllPanels() const;
    static TTablePanel &PanelOf(const TFieldRowsModel &rows);
    // The panels near the page's view, shown with their grids.
    void BuildGridsInView();
    // The shared type list leaves a panel that goes, and stays with the page.
    void ReleaseTypeList(const TTablePanel &panel);

    QScrollArea &m_scrollBox;
    TComponentList &m_owner;
    QWidget &m_messageOwner;
    int m_loading = 0;
    TfrmCounter *m_counter = nullptr;
    TfrmForeignKey *m_foreignKey = nullptr;
    std::function<bool(QString &expression)> m_editCalculated;
    // Made with the first table, on the page.
    QPointer<TTypeList> m_typeList;
    TTableQueries m_queries;
};
