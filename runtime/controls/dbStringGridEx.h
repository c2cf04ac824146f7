// The result grid: the rows of a search or a statement, shown in a table, and its find dialog.
#pragma once

#include "formats/FormsFile.h"
#include "platform/LargeBlock.h"
#include "runtime/controls/dbDataControl.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <QTableView>
#include <algorithm>
#include <vector>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TFindDialog;
class TSQLConnection;

// The data rows of a result grid: the cells in a few large blocks of text, each with the end of
// every cell in it, so that a hundred thousand rows are a few dozen allocations rather than a
// million small strings. The blocks are kept as they were filled: rows whose count is known only
// after the last are never copied into a larger buffer. Blocks grow to the size that can be had
// in huge pages, so that a large result is few page faults.
class TGridRows {
public:
    explicit TGridRows(int columnCount = 0) : m_columnCount(std::max(0, columnCount)) {}

    int columnCount() const { return m_columnCount; }
    int rowCount() const;
    // Appends the next cell; every columnCount cells make a row.
    void append(QStringView cell)
    {
        // Most cells go into the block the last one went into.
        if (!m_blocks.empty()) {
            Block &last = m_blocks.back();
            if (last.cells < last.cellRoom && last.characters + cell.size() <= last.characterRoom) {
                appendTo(last, cell);
                return;
            }
        }
        appendToNewBlock(cell);
    }
    // Appends the next cell as `write(text)` appends it to an empty text, so that a cell put
    // together from parts needs no string of its own: the one text is reused.
    template <typename Write>
    void appendWritten(Write &&write)
    {
        // Emptied, not cleared: clearing would give up its room, and the next cell allocate it.
        m_written.truncate(0);
        write(m_written);
        append(m_written);
    }
    QString cell(int column, int row) const { return cellView(column, row).toString(); }
    // Valid until the next append.
    QStringView cellView(int column, int row) const;

private:
    struct Block {
        platform::LargeBlock memory;
        qsizetype firstCell = 0;
        qsizetype cells = 0;
        qsizetype cellRoom = 0;
        qsizetype characters = 0;
        qsizetype characterRoom = 0;
        // The cells' ends first, then their text.
        quint32 *ends() const { return static_cast<quint32 *>(memory.data()); }
        char16_t *text() const { return reinterpret_cast<char16_t *>(ends() + cellRoom); }
    };
    Block &blockWithRoom(qsizetype characters);
    void appendToNewBlock(QStringView cell);
    void appendTo(Block &block, QStringView cell)
    {
        std::copy(cell.utf16(), cell.utf16() + cell.size(), block.text() + block.characters);
        block.characters += cell.size();
        block.ends()[block.cells++] = quint32(block.characters);
        ++m_cells;
    }

    int m_columnCount;
    std::vector<Block> m_blocks;
    qsizetype m_cells = 0;
    std::size_t m_nextBlockBytes = 0;
    QString m_written;
};

// The record ids of a grid's data rows, as texts, kept in blocks as the rows are: a hundred
// thousand ids are no hundred thousand strings.
class TGridIds {
public:
    qsizetype size() const { return m_ids.rowCount(); }
    bool isEmpty() const { return size() == 0; }
    QString operator[](qsizetype row) const { return m_ids.cell(0, static_cast<int>(row)); }
    QString first() const { return (*this)[0]; }
    QString last() const { return (*this)[size() - 1]; }
    // Valid until the next append.
    QStringView view(qsizetype row) const { return m_ids.cellView(0, static_cast<int>(row)); }
    void append(QStringView id) { m_ids.append(id); }
    void clear() { m_ids = TGridRows(1); }
    QStringList toList() const;
    friend bool operator==(const TGridIds &ids, const QStringList &list);

private:
    TGridRows m_ids{1};
};

// The rows of a result grid: column titles and rows of text. Row 0 of the grid is the title
// row (the header); data row i of the grid is row i - 1 here. Without rows the model still
// shows one empty row, as a grid of cells always has a data row.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumnCount(int count);
    void setTitles(const QStringList &titles);
    const QStringList &titles() const { return m_titles; }
    // Replaces every data row at once; columns beyond the rows' own count are empty.
    void setRows(TGridRows rows);
    const TGridRows &rows() const { return m_rows; }
    QString cell(int column, int dataRow) const;

private:
    QStringList m_titles;
    TGridRows m_rows;
};

// The runtime's data grid: shows the rows of a search or of an SQL query and keeps every row's
// record id.
class TdbStringGridEx : public QTableView, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbStringGridEx(QWidget *parent = nullptr);
    ~TdbStringGridEx() override;

    QString dbGeneralTable;
    QString dbListFields;
    QString dbListFieldsNames;
    QString dbListControls;
    QString dbSortField;
    bool dbSortAsc = true;
    bool dbAutoExecute = false;
    QString dbParentTable;
    int dbParentTableId = -1;
    QString dbSQL;
    bool dbIfUsed = false;
    TGridIds dbListId; // entry i belongs to data row i

    // TdbDataControl
    QString dbDataTable() const override { return dbGeneralTable; }
    QString dbDataField() const override { return QString(); }
    bool dbShowsField() const override { return false; }
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    void setDbSQLConnection(TSQLConnection *connection) { m_connection = connection; }

    // -1 when there is no current data row or it has no id.
    int dbItemID() const;
    // Makes current the first data row of that id; no such row keeps the current one.
    void setDbItemID(int id);

    void dbExecute();
    void dbSQLExecute();
    void dbClear();
    void dbFillColumnsName();

    // The grid as a grid of cells: row 0 the titles.
    int ColCount() const;
    void setColCount(int count);
    int RowCount() const; // data rows + 1
    QString Cells(int column, int row) const;
    int ColWidths(int column) const;
    void setColWidths(int column, int width);
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    formats::TGridDrawingStyle DrawingStyle() const { return m_drawingStyle; }
    void setDrawingStyle(formats::TGridDrawingStyle style);

    TGridModel *gridModel() const { return m_model; }
    QMenu *popupMenu() const { return FPopupMenu; }
    TFindDialog *findDialog() const { return FFindDialog; }

    void mniShowRecordClick();
    void mniCopyClick();
    void mniCopyAllClick();
    void mniFindClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Ctrl and a mouse button on the title row copy a title.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FindDialogFind();
    void FindDialogClose();

    TGridModel *m_model;
    TSQLConnection *m_connection = nullptr;
    formats::TGridDrawingStyle m_drawingStyle = formats::TGridDrawingStyle::gdsGradient;
    int m_currentColumn = 0; // kept while the model is reset
    QMenu *FPopupMenu = nullptr;
    TFindDialog *FFindDialog = nullptr;
    int FFindCol = -1;
    int FFindRow = 1;
};

// The grid's find dialog: a search text, match case and Find Next; it searches forward only.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);

    QLineEdit *edFind = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QPushButton *bFindNext = nullptr;
    QPushButton *bCancel = nullptr;

signals:
    void find();
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;
};
