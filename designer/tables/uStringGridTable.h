#pragma once

#include "platform/Components.h"

#include <QFrame>
#include <QTableView>

class QCheckBox;
class TfrmCalcField;
class TfrmCounter;
class TfrmForeignKey;
class QLabel;
class QScrollArea;
class QWidget;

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
QString calculatedType(const QString &expression);
// The expression of a calculated type cell, decoded; empty for any other cell.
QString calculatedExpression(const QString &typeCell);
} // namespace TableCells

// The field grid of one table: its component name is "grid_" + the table's name.
class TStringGridTable : public QTableView {
    Q_OBJECT
public:
    explicit TStringGridTable(QWidget *parent = nullptr);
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
};

// One table on the "Database tables" page: its label, dictionary check box and field grid.
class TTablePanel : public QFrame {
    Q_OBJECT
public:
    TTablePanel(const QString &tableName, bool isDictionary, QWidget *parent);

    QLabel *Label = nullptr;
    QCheckBox *DictionaryCheck = nullptr;
    TStringGridTable *Grid = nullptr;
};

// The table structure editor of the first page. The main window owns the grids (their names
// are checked against its components), the editor lays the panels out in its scroll box.
class TTableEditor : public QObject {
    Q_OBJECT
public:
    TTableEditor(QScrollArea &scrollBox, TComponentList &owner, QWidget &messageOwner);

    // A new table panel; none when the main window already has a grid of that name.
    TStringGridTable *CreateNewTableGrid(const QString &nameTable, bool isDictionary);
    // Letters of the Latin alphabet and digits, not beginning with a digit; says why not.
    bool IsValidTableName(const QString &TableName);
    // Removes every table panel, the last first.
    void DestroyTables();
    // The panels in rows as wide as the page allows.
    void ScrollBoxTablesResize();
    QList<TTablePanel *> Panels() const;
    void SetDialogs(TfrmCounter *counter, TfrmForeignKey *foreignKey, TfrmCalcField *calcField);

    // The table model as lists: CR LF between the items, none after the last.
    QString GetListDBTables() const;
    bool TableExists(const QString &TableName) const;
    QString GetListDBFields(const QString &TableName) const;
    QString GetListDBFieldsEx(const QString &TableName) const;
    QString GetListDBFieldsEx2(const QString &TableName) const;
    QString GetFieldType(const QString &TableName, const QString &FieldName) const;
    QString GetListDBForeignKeys(const QString &TableName) const;
    bool TableIsDictionary(const QString &TableName) const;

    // The grid of a table, found without letter case; none when there is no such table.
    TStringGridTable *GridOf(const QString &TableName) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea &m_scrollBox;
    TComponentList &m_owner;
    QWidget &m_messageOwner;
    TfrmCounter *m_counter = nullptr;
    TfrmForeignKey *m_foreignKey = nullptr;
    TfrmCalcField *m_calcField = nullptr;
};
