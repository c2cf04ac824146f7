// The expression editor: SQL functions, tables and fields put into an expression's text.
#pragma once

#include "designer/base/uTableQueries.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The names of one of the designer's name lists (tables, fields, forms, controls): a line
// ends at CR, LF or CR LF; empty lines name nothing.
QStringList NameListLines(const QString &list);

// One function of the fixed catalogue: the node text, the text a double click inserts and the
// help shown on a click.
struct TSqlFunction {
    QString Text;
    QString Template;
    QString Help;
};

struct TSqlFunctionGroup {
    QString Name;
    QList<TSqlFunction> Functions;
};

// The SQLite functions the editor offers, in the order of the tree.
const QList<TSqlFunctionGroup> &SqlFunctionCatalogue();

// Composes a piece of SQL from the project's tables and fields and SQLite's functions. Callers
// read mmExpression after an accepted result only.
class TfrmPaste : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPaste(QWidget *parent = nullptr);

    // The tables and their fields offered on the data page.
    TTableQueries Source;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *Functions = nullptr;
    QTreeWidget *TreeViewData = nullptr;
    QTreeWidget *TreeViewFunc = nullptr;
    QSplitter *Splitter1 = nullptr;
    QPlainTextEdit *mmInfo = nullptr;
    QLabel *lbExpression = nullptr;
    QPlainTextEdit *mmExpression = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;

    void FormShow();
    void TreeViewDataDblClick();
    void TreeViewFuncClick();
    void TreeViewFuncDblClick();
    void bOKClick();
    void bCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillFunctionTree();
    const TSqlFunction *FunctionOfSelectedNode() const;
};

// Puts text at the caret of a memo in place of its selection, leaving the caret after it.
void InsertAtCaret(QPlainTextEdit &memo, const QString &text);
