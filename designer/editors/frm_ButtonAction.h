// The button action editor: a button's action with its tables, fields, controls and form.
#pragma once

#include "designer/base/uTableQueries.h"
#include "formats/ButtonActions.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TdbButton;
class TfrmPaste;
namespace designer {
struct TLang;
}

// What the button action editor learns of the design surface: the names on the active design
// form and every form's name, in page order.
struct TDesignLists {
    std::function<QString()> GetControlsOnActiveForm;
    std::function<QString()> GetGridsOnActiveForm;
    std::function<QString()> GetAllForms;
};

// The result columns of a query: one row per field key ("table.field") with its title. Keys are
// never typed and may repeat; titles are typed in place; rows move with the buttons, with
// Ctrl+Up and Ctrl+Down, or by dragging a row to another place.
class TResultFieldList : public QTableWidget {
    Q_OBJECT
public:
    explicit TResultFieldList(QWidget *parent = nullptr);

    QString Key(int row) const;
    QString Title(int row) const;
    void Clear();
    void AppendRow(const QString &key, const QString &title);
    // One row per item of the stored field list, titled by the name item of the same place
    // (empty when there are fewer; extra names are dropped).
    void LoadLists(const QString &listFields, const QString &listFieldsNames);
    // The keys and the titles, each joined by "," with one item per row (empty titles as
    // empty items), so both lists always have as many items.
    QString JoinedKeys() const;
    QString JoinedTitles() const;
    // Nothing to show: no row, or only one row whose key is empty.
    bool IsEmptyResult() const;
    // The key of a field node (its table, ".", the field) appended with an empty title; false
    // for a table node or none.
    bool AddFieldNode(const QTreeWidgetItem *node);
    // The current row, when its key is not empty; false when nothing was removed.
    bool DeleteCurrentRow();
    // Moves the current row one place up (-1) or down (+1); the current row follows it.
    bool MoveCurrentRow(int by);
    // Moves a row to another place, the rows between shifting over; the current row follows it.
    void MoveRow(int from, int to);
    // What is typed into a title counts before the rows are read or moved.
    void CommitTitle();

    // Told after a row was dragged to another place.
    std::function<void()> OnRowMoved;
    // Told after a key asked for a row to be removed or moved.
    std::function<void()> OnDeleteKey;
    std::function<void(int by)> OnMoveKey;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_dragRow = -1;
    QPoint m_dragStart;
    bool m_dragging = false;
};

// Pieces both query editors are built of: the picture buttons beside the lists, a group with
// a bold caption whose contents keep the dialog's font, and two buttons stacked between lists.
enum class TArrow { Add, Remove, Up, Down };
QToolButton *ArrowButton(QWidget *parent, const char *name, TArrow arrow);
QGroupBox *BoldGroup(QWidget *parent, const char *name, const char *title);
void PlainFont(QWidget *widget);
QVBoxLayout *ButtonColumn(QToolButton *first, QToolButton *second);

// Rebuilds a sort list from the result rows: "No" first, then each row's key whose field is not
// calculated, in row order; "No" is chosen.
void FillSortFieldList(QComboBox &sortList, const TResultFieldList &rows,
                       const TTableQueries &tables);
// A query's stored result: its field and title lists, the sort field and order.
struct TStoredResult {
    QString ListFields;
    QString ListFieldsNames;
    QString SortField;
    bool SortAsc = true;
};
// Shows a stored result: its rows, the sort list rebuilt from them with the stored field chosen
// ("No" when it is not a sort item) and the order ("Ascending" first).
void LoadStoredResult(TResultFieldList &rows, QComboBox &sortList, QComboBox &sortOrder,
                      const TStoredResult &stored, const TTableQueries &tables);
// A table's top-level node with one child per plain or calculated field and a last child
// "record_count" when the table has a counter.
void AddTableNode(QTreeWidget &tree, const QString &table, const TTableQueries &tables);
// Chooses the item of that text, letter case ignored; no item when it is not listed.
bool ChooseItem(QComboBox &list, const QString &text);

// The button action editor: what a project button does when the user presses it at run time.
// One page of settings per action; a page's OK checks it and writes to the button, and a
// property that a page does not write keeps what earlier actions left in it.
class TfrmButtonAction : public QDialog {
    Q_OBJECT
public:
    explicit TfrmButtonAction(QWidget *parent = nullptr);

    TTableQueries Tables;
    TDesignLists Design;
    // The inspector shows the edited button again after an OK.
    std::function<void(QWidget *object)> InspectorControl;
    // The expression editor behind the two insert buttons; none: they do nothing.
    TfrmPaste *frmPaste = nullptr;

    // Fills the dialog from the button and shows it modally; with no button it is shown with
    // nothing filled.
    void ShowButtonEditor(TdbButton *button);
    // What the dialog keeps from one opening to the next (the Search page's fields and
    // result, its sort, the delete confirmation) named the project before: it starts anew.
    void ForgetProject();

    // The list's items in the texts' language, one per action in the actions' order.
    void SetActionItems(const designer::TLang &texts);

    // The frame.
    QLabel *lbSelectButtonAction = nullptr;
    QComboBox *cbButtonAction = nullptr;

    // Search.
    QFrame *pnSearch = nullptr;
    QGroupBox *GroupBoxSearch1 = nullptr;
    QListWidget *lbControlSearch1 = nullptr;
    QToolButton *bAddCtrlSearch = nullptr;
    QToolButton *bDelCtrlSearch = nullptr;
    QListWidget *lbControlSearch2 = nullptr;
    QGroupBox *GroupBoxSearch2 = nullptr;
    QComboBox *cbGeneralTableSearch = nullptr;
    QGroupBox *GroupBoxSearch3 = nullptr;
    QLabel *lbSelectFields = nullptr;
    QTreeWidget *treeFieldsSearch = nullptr;
    QToolButton *bAddFieldSearch = nullptr;
    QToolButton *bDeleteFieldSearch = nullptr;
    TResultFieldList *vlstFieldsSearch = nullptr;
    QToolButton *bRowUpSearch = nullptr;
    QToolButton *bRowDownSearch = nullptr;
    QLabel *lbSort = nullptr;
    QComboBox *cbSortSearch = nullptr;
    QComboBox *cbSortAscDesc = nullptr;
    QGroupBox *GroupBoxSearch4 = nullptr;
    QComboBox *cbGridsSearch = nullptr;
    QPushButton *bOKSearch = nullptr;

    // New Record.
    QFrame *pnNewRecord = nullptr;
    QGroupBox *GroupBoxNewRecord = nullptr;
    QComboBox *cbFormNewRecord = nullptr;
    QPushButton *bOKNewRecord = nullptr;

    // Save Record.
    QFrame *pnSaveRecord = nullptr;
    QGroupBox *GroupBoxSaveRecord1 = nullptr;
    QListWidget *lbControlSaveRecord1 = nullptr;
    QToolButton *bAddCtrlSaveRecord = nullptr;
    QToolButton *bDeleteCtrlSaveRecord = nullptr;
    QListWidget *lbControlSaveRecord2 = nullptr;
    QGroupBox *GroupBoxSaveRecord2 = nullptr;
    QComboBox *cbGeneralTableSaveRecord = nullptr;
    QPushButton *bOKSaveRecord = nullptr;

    // Show Record.
    QFrame *pnShowRecord = nullptr;
    QGroupBox *GroupBoxShowRecord2 = nullptr;
    QComboBox *cbGridsShowRecord = nullptr;
    QGroupBox *GroupBoxShowRecord1 = nullptr;
    QComboBox *cbFormShowRecord = nullptr;
    QPushButton *bOKShowRecord = nullptr;

    // Delete Record.
    QFrame *pnDelete = nullptr;
    QGroupBox *GroupBoxDelete = nullptr;
    QComboBox *cbGridsDelete = nullptr;
    QCheckBox *chbConformDelete = nullptr;
    QPushButton *bOKDelete = nullptr;

    // SQL query.
    QFrame *pnSQL = nullptr;
    QGroupBox *GroupBoxQuery = nullptr;
    QToolButton *bInsertSQL = nullptr;
    QLabel *LinkLabel2 = nullptr;
    QLabel *lbSQLLink = nullptr;
    QPlainTextEdit *mmSQL = nullptr;
    QLabel *lbSQLTitles = nullptr;
    QLineEdit *edTitles = nullptr;
    QLabel *lbSQLTableGrid = nullptr;
    QComboBox *cbGridSQL = nullptr;
    QLabel *lbSQLGeneralTable = nullptr;
    QComboBox *cbGridSQLGeneralTable = nullptr;
    QPushButton *bOKSql = nullptr;

    // Report.
    QFrame *pnReport = nullptr;
    QGroupBox *GroupBoxReport = nullptr;
    QToolButton *bInsertReport = nullptr;
    QLabel *LinkLabel3 = nullptr;
    QLabel *LinkLabel1 = nullptr;
    QPlainTextEdit *mmReportSQL = nullptr;
    QLabel *lbSelectReport = nullptr;
    QComboBox *cbReportFile = nullptr;
    QLabel *lbOpenIn = nullptr;
    QComboBox *cbOpenIn = nullptr;
    QLabel *lbSelectReportGrid = nullptr;
    QComboBox *cbReportGrid = nullptr;
    QPushButton *bReportOk = nullptr;

    // Show Form.
    QFrame *pnShowForm = nullptr;
    QGroupBox *GroupBoxShowForm = nullptr;
    QComboBox *cbShowForm = nullptr;
    QPushButton *bOKShowForm = nullptr;

    // Close Form.
    QFrame *pnCloseForm = nullptr;
    QLabel *lbCloseForm = nullptr;
    QPushButton *bOkCloseForm = nullptr;

    // Open in Excel.
    QFrame *pnToExcel = nullptr;
    QGroupBox *GroupBoxToExcel = nullptr;
    QComboBox *cbGridsExcel = nullptr;
    QPushButton *bOKToExcel = nullptr;

    // The pages in the order of the actions they set up (Search first).
    QList<QFrame *> Pages() const;
    // The OK button of the page that is shown; none with "No Action".
    QPushButton *VisibleOK() const;

    void FormShow();
    void FormClose();
    void cbButtonActionChange();
    void cbGeneralTableSearchChange();
    void cbGridSQLChange();
    void bAddCtrlSearchClick();
    void bDelCtrlSearchClick();
    void bAddCtrlSaveRecordClick();
    void bDeleteCtrlSaveRecordClick();
    void bAddFieldSearchClick();
    void bDeleteFieldSearchClick();
    void bRowUpSearchClick();
    void bRowDownSearchClick();
    void bInsertSQLClick();
    void bInsertReportClick();
    void lbSQLLinkLinkClick(const QString &link);
    void bOKSearchClick();
    void bOKNewRecordClick();
    void bOKSaveRecordClick();
    void bOKShowRecordClick();
    void bOKDeleteClick();
    void bOKSqlClick();
    void bReportOkClick();
    void bOKShowFormClick();
    void bOkCloseFormClick();
    void bOKToExcelClick();

    // The names of the entries of a folder that match the mask, in the order the file system
    // gives them.
    static QStringList ListFilesInFolder(const QString &folder, const QString &mask);

protected:
    void showEvent(QShowEvent *event) override;
    // Every close, after an OK or by the window's close button, goes through here.
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the dialog holds of one page: the page, its OK button and what it does, and the
    // control that takes the focus when the page is shown.
    struct TPageWidgets {
        QFrame *page = nullptr;
        QPushButton *ok = nullptr;
        void (TfrmButtonAction::*okClick)() = nullptr;
        QWidget *firstFocus = nullptr;
    };
    // Nothing for the page of no action.
    TPageWidgets PageWidgets(formats::TActionPage page) const;
    // Each page once, in the order of the actions that show it.
    QList<TPageWidgets> PageList() const;
    // The action of the list's item; "No Action" while no item is chosen.
    formats::TActionDbType ChosenAction() const;
    // Refuses with the message unless the condition holds.
    bool Check(bool condition, const QString &message);
    // Writes nothing more; closes after an OK whose checks passed.
    void Accepted();
    void MoveSelected(QListWidget &from, QListWidget &to, bool keepSorted);
    void TakeStoredControls(const QString &listControls, QListWidget &available,
                            QListWidget &chosen);
    void InsertExpression(QPlainTextEdit &memo);

    QPointer<TdbButton> ButtonForWork;
    // The action was last chosen with the keyboard: the page's first control then shows the
    // focus frame, as after Tab.
    bool m_actionByKeys = false;
};
