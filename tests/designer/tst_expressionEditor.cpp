/*
 * Drives the expression editor dialog (TfrmPaste) the way a user would, on top of a
 * DesignerFixture that supplies the main window, its table editor and the dialogs. The helpers
 * create table grids, read a tree item's children, click or double-click tree items through the
 * viewport, and find a function node by its group and text. The tests then check the memo's text
 * and caret, the help pane, how the data tree is rebuilt and the dialog's result. init builds a
 * fresh fixture before each test and cleanup drops it, so the borrowed dialog pointer is only good
 * between the two. The last test runs the editor nested under the calculated-field dialog,
 * answering that modal run through the fixture host's onModal hook.
 */
#include "DesignerFixture.h"

#include "designer/editors/frm_CalcField.h"
#include "designer/editors/frm_Paste.h"
#include "designer/tables/uStringGridTable.h"
#include "tests/support/TestMain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Makes a table through the main window's table editor and fills its grid. The row count is the
// field count plus two, and fields go into rows 1 to n, the name in column 0 and "TEXT" in column
// 1, so row 0 and the last row are never written. With two fields the grid gets four rows, the
// fields in rows 1 and 2; with none it gets two rows and nothing is written.
TStringGridTable *table(DesignerFixture &f, const QString &name, const QStringList &fields)
{
    TStringGridTable *grid = f.main()->TableEditor().CreateNewTableGrid(name, false);
    grid->SetRowCount(fields.size() + 2);
    for (int row = 1; row <= fields.size(); ++row) {
        grid->SetCells(0, row, fields[row - 1]);
        grid->SetCells(1, row, QStringLiteral("TEXT"));
    }
    return grid;
}

// Column-0 texts of the item's direct children in tree order; a leaf gives an empty list, and
// grandchildren are not included.
QStringList texts(const QTreeWidgetItem *parent)
{
    QStringList result;
    for (int i = 0; i < parent->childCount(); ++i)
        result << parent->child(i)->text(0);
    return result;
}

// Scrolling first brings the item into the viewport, so visualItemRect gives the area actually
// drawn and the click at its centre lands on the item.
void click(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// The single click before the double-click makes the item current and selected, as the press of a
// user's double-click does, so handlers that read the current item see this one.
void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    click(tree, item);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Looks up a top-level group by exact column-0 text; no match or several matches give null. An
// empty text returns the group itself. Otherwise the group is expanded first, because click and
// doubleClick need the child visible, and the first child whose text matches exactly is returned,
// or null. findItems searches top-level items only here, as no recursive flag is passed.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &group, const QString &text)
{
    const QList<QTreeWidgetItem *> groups = tree->findItems(group, Qt::MatchExactly);
    if (groups.size() != 1)
        return nullptr;
    if (text.isEmpty())
        return groups.front();
    groups.front()->setExpanded(true);
    for (int i = 0; i < groups.front()->childCount(); ++i)
        if (groups.front()->child(i)->text(0) == text)
            return groups.front()->child(i);
    return nullptr;
}

} // namespace

// Each private slot is one test; init and cleanup run around every one of them, and the _data slot
// feeds rows to the test of the same name.
class tst_ExpressionEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dataTreeIsRebuiltOnEachOpening();
    void dataNodesInsertAtTheCaret();
    void functionNodesShowHelpAndInsertTemplates();
    void catalogueIsComplete();
    void calculatedFieldTakesTheExpressionOnOkOnly_data();
    void calculatedFieldTakesTheExpressionOnOkOnly();

private:
    // Recreated in init for every test, so no designer state carries over from one test to the
    // next.
    std::unique_ptr<DesignerFixture> f;
    // Not owned: it points at the dialog held by the fixture's windows, and it dangles once
    // cleanup resets the fixture, until the next init assigns it again.
    TfrmPaste *paste = nullptr;
    // Shows the editor as a caller would, on the given page.
    void open(QWidget *page)
    {
        paste->show();
        paste->PageControl1->setCurrentWidget(page);
    }
};

void tst_ExpressionEditor::init()
{
    f = std::make_unique<DesignerFixture>();
    // The editor asks the table editor through the main window, as the program wires it.
    paste = f->windows->paste.get();
}

// Hidden before the fixture goes, since the dialog belongs to the fixture's windows and must not
// be touched after the reset.
void tst_ExpressionEditor::cleanup()
{
    paste->hide();
    f.reset();
}

// Two openings: the first, with no tables, shows an empty data tree and takes leftover text that
// Cancel discards. The second, after two tables are added, must show both tables and an empty
// memo, so the tree reflects the tables as they are at each opening and nothing typed earlier
// survives.
void tst_ExpressionEditor::dataTreeIsRebuiltOnEachOpening()
{
    open(paste->TabSheet1);
    QCOMPARE(paste->windowTitle(), QStringLiteral("Expression editor"));
    QCOMPARE(paste->PageControl1->tabText(0), QStringLiteral("Data"));
    QCOMPARE(paste->PageControl1->tabText(1), QStringLiteral("Functions"));
    QCOMPARE(paste->TreeViewData->topLevelItemCount(), 0);
    paste->mmExpression->setPlainText(QStringLiteral("left over"));
    paste->bCancel->click();

    // A table with no fields still lists "id" in the tree, and a field typed as "(id_empty)" is
    // listed without its parentheses; "id" comes before the typed fields.
    table(*f, QStringLiteral("empty"), {});
    table(*f, QStringLiteral("orders"), {QStringLiteral("Name"), QStringLiteral("(id_empty)")});
    open(paste->TabSheet1);
    QVERIFY(paste->mmExpression->toPlainText().isEmpty());
    QCOMPARE(paste->TreeViewData->topLevelItemCount(), 2);
    QCOMPARE(paste->TreeViewData->topLevelItem(0)->text(0), QStringLiteral("empty"));
    QCOMPARE(texts(paste->TreeViewData->topLevelItem(0)), QStringList{QStringLiteral("id")});
    QCOMPARE(texts(paste->TreeViewData->topLevelItem(1)),
             (QStringList{QStringLiteral("id"), QStringLiteral("Name"),
                          QStringLiteral("id_empty")}));
    QVERIFY(!paste->TreeViewData->topLevelItem(0)->icon(0).isNull());
    QVERIFY(!paste->TreeViewData->topLevelItem(1)->child(0)->icon(0).isNull());
}

// Double-clicking a field node inserts "table.field," at the caret. Child 0 is the "id" node, so
// children 1 and 2 are a and b, giving "t.a," and then "t.b,".
void tst_ExpressionEditor::dataNodesInsertAtTheCaret()
{
    table(*f, QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")});
    open(paste->TabSheet1);
    QTreeWidgetItem *t = paste->TreeViewData->topLevelItem(0);
    t->setExpanded(true);
    doubleClick(paste->TreeViewData, t->child(1));
    doubleClick(paste->TreeViewData, t->child(2));
    QCOMPARE(paste->mmExpression->toPlainText(), QStringLiteral("t.a,t.b,"));

    // The selection "a,t" gives way to the table's name; the caret ends after it.
    QTextCursor cursor = paste->mmExpression->textCursor();
    // In "t.a,t.b," positions 2 to 5 cover "a,t". Removing them leaves "t." + ".b,", and inserting
    // the table's "t," at 2 gives "t.t,.b,", with the caret at 2 + 2 = 4.
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    paste->mmExpression->setTextCursor(cursor);
    t->setExpanded(false);
    doubleClick(paste->TreeViewData, t);
    QCOMPARE(paste->mmExpression->toPlainText(), QStringLiteral("t.t,.b,"));
    QCOMPARE(paste->mmExpression->textCursor().position(), 4);

    // OK accepts the dialog and leaves the memo's text as it stands, so the caller can still read
    // the expression after the modal run.
    paste->bOK->click();
    QCOMPARE(paste->result(), int(QDialog::Accepted));
    QCOMPARE(paste->mmExpression->toPlainText(), QStringLiteral("t.t,.b,"));
}

// A click on a function node shows its help in mmInfo. A double-click on a group node inserts
// nothing and empties the help. A double-click or Enter on a function node inserts its template
// without arguments, replacing the selection, and leaves the caret after the closing bracket.
void tst_ExpressionEditor::functionNodesShowHelpAndInsertTemplates()
{
    open(paste->Functions);
    QTreeWidget *tree = paste->TreeViewFunc;
    QTreeWidgetItem *countAll =
        node(tree, QStringLiteral("Aggregate"), QStringLiteral("count(*): integer"));
    click(tree, countAll);
    QCOMPARE(paste->mmInfo->toPlainText(),
             QStringLiteral("The count(*) function (with no arguments) returns the total number of "
                            "rows in the group."));

    doubleClick(tree, node(tree, QStringLiteral("Aggregate"), {}));
    QVERIFY(paste->mmExpression->toPlainText().isEmpty());
    QVERIFY(paste->mmInfo->toPlainText().isEmpty());

    // "x" is selected, so the template must replace it: "replace(,,)" has 11 characters, so the
    // caret ends at 11, past the closing bracket.
    paste->mmExpression->setPlainText(QStringLiteral("x"));
    paste->mmExpression->selectAll();
    doubleClick(tree, node(tree, QStringLiteral("Text"), QStringLiteral("replace(X,Y,Z): text")));
    QCOMPARE(paste->mmExpression->toPlainText(), QStringLiteral("replace(,,)"));
    QCOMPARE(paste->mmExpression->textCursor().position(), 11);

    // From the keyboard: the help follows the current node, Enter inserts.
    tree->setCurrentItem(node(tree, QStringLiteral("Text"), QStringLiteral("upper(X): text")));
    QVERIFY(paste->mmInfo->toPlainText().startsWith(QStringLiteral("upper(X)")));
    // Enter inserts "upper()" at the caret the previous insertion left at 11, so it follows
    // "replace(,,)"; the dialog stays open, so Enter does not act as OK here.
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(paste->mmExpression->toPlainText(), QStringLiteral("replace(,,)upper()"));
    QVERIFY(paste->isVisible());
    paste->bCancel->click();
    QCOMPARE(paste->result(), int(QDialog::Rejected));

    // The next opening starts empty, with the function tree as it was left.
    open(paste->Functions);
    QVERIFY(paste->mmExpression->toPlainText().isEmpty());
    QVERIFY(paste->mmInfo->toPlainText().isEmpty());
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("upper(X): text"));
    QVERIFY(node(tree, QStringLiteral("Text"), {})->isExpanded());
}

// Walks every function node. Each group must match the expected name, child count and icon. Each
// node must give non-empty help on a click, and a double-click into an emptied memo must insert a
// template that begins with the node's name up to and including its '(' and ends with ')'. The
// group counts add up to 9 + 9 + 5 + 16 + 4 + 3 = 46 nodes.
void tst_ExpressionEditor::catalogueIsComplete()
{
    const QList<std::pair<QString, int>> groups = {
        {QStringLiteral("Aggregate"), 9}, {QStringLiteral("Date and Time"), 9},
        {QStringLiteral("Mathematical"), 5}, {QStringLiteral("Text"), 16},
        {QStringLiteral("Other"), 4}, {QStringLiteral("Database"), 3}};
    open(paste->Functions);
    QTreeWidget *tree = paste->TreeViewFunc;
    QCOMPARE(tree->topLevelItemCount(), int(groups.size()));
    // Help texts keyed by node text, kept for the comparisons after the walk; if a node text
    // repeated, only its last help would be kept here.
    QHash<QString, QString> helpOf;
    for (int g = 0; g < groups.size(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        QCOMPARE(group->text(0), groups[g].first);
        QCOMPARE(group->childCount(), groups[g].second);
        QVERIFY(!group->icon(0).isNull());
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *function = group->child(i);
            const QString text = function->text(0);
            click(tree, function);
            QVERIFY2(!paste->mmInfo->toPlainText().isEmpty(), qPrintable(text));
            helpOf.insert(text, paste->mmInfo->toPlainText());
            // Emptied before each double-click so the memo holds only this node's template.
            paste->mmExpression->clear();
            doubleClick(tree, function);
            // Every template calls the function its node names.
            const QString name = text.left(text.indexOf(QLatin1Char('(')) + 1);
            QVERIFY2(paste->mmExpression->toPlainText().startsWith(name), qPrintable(text));
            QVERIFY(paste->mmExpression->toPlainText().endsWith(QLatin1Char(')')));
        }
    }
    // Nodes of one function family share one help text: sum and total, the date functions that
    // take modifiers, and both substr forms.
    QCOMPARE(helpOf.value(QStringLiteral("sum(X): integer")),
             helpOf.value(QStringLiteral("total(X): integer")));
    for (const char *text : {"time(timestring, modifier, modifier, ...)",
                             "datetime(timestring, modifier, modifier, ...)",
                             "julianday(timestring, modifier, modifier, ...)"})
        QCOMPARE(helpOf.value(QString::fromLatin1(text)),
                 helpOf.value(QStringLiteral("date(timestring, modifier, modifier, ...)")));
    QVERIFY(helpOf.value(QStringLiteral("date(timestring, modifier, modifier, ...)"))
                .startsWith(QStringLiteral("All date and time functions take a time string as an "
                                           "argument. The time string is followed by zero or more "
                                           "modifiers.")));
    // The plain date(timestring) node has a help text of its own, different from the family text
    // above.
    QCOMPARE(helpOf.value(QStringLiteral("date(timestring)")),
             QStringLiteral("The date() function returns the date in this format: YYYY-MM-DD."));
    QCOMPARE(helpOf.value(QStringLiteral("substr(X,Y): text")),
             helpOf.value(QStringLiteral("substr(X,Y,Z): text")));
}

// The calculated-field dialog's insert button through the nested editor: OK inserts at the
// caret, Cancel, Esc and the window's close button leave the memo as it was.
void tst_ExpressionEditor::calculatedFieldTakesTheExpressionOnOkOnly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("OK") << "ok" << "price * abs()";
    QTest::newRow("Cancel") << "cancel" << "price * total";
    QTest::newRow("close") << "close" << "price * total";
    QTest::newRow("Esc") << "esc" << "price * total";
}

// The fixture host's onModal hook answers every modal run the calculated-field dialog starts. Any
// dialog other than frmPaste is rejected outright. For frmPaste the hook opens the Functions page,
// inserts the abs template, ends the dialog the row's way and returns the dialog's result as the
// result of the modal run.
void tst_ExpressionEditor::calculatedFieldTakesTheExpressionOnOkOnly()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    TfrmCalcField *calc = f->windows->calcField.get();
    // The lambda captures by reference, so how, paste and the fixture must outlive the modal runs;
    // these all happen inside bInsert's click below.
    f->host.onModal = [&](QDialog &dialog) -> std::optional<int> {
        if (dialog.objectName() != QLatin1String("frmPaste"))
            return QDialog::Rejected;
        open(paste->Functions);
        doubleClick(paste->TreeViewFunc, node(paste->TreeViewFunc, QStringLiteral("Mathematical"),
                                              QStringLiteral("abs(x: Real): real")));
        if (how == QLatin1String("ok"))
            paste->bOK->click();
        else if (how == QLatin1String("cancel"))
            paste->bCancel->click();
        else if (how == QLatin1String("esc"))
            QTest::keyClick(paste->focusWidget() ? paste->focusWidget() : paste, Qt::Key_Escape);
        else
            paste->close();
        return paste->result();
    };
    calc->mmExpression->setPlainText(QStringLiteral("price * total"));
    QTextCursor cursor = calc->mmExpression->textCursor();
    // Selects from position 8 to the end, "total" in "price * total", so OK replaces it with
    // "abs()" and gives "price * abs()"; the other rows leave the text untouched.
    cursor.setPosition(8);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    calc->mmExpression->setTextCursor(cursor);
    calc->show();
    calc->bInsert->click();
    // The host records each modal window by object name; the last one must be the expression
    // editor, which shows the insert button really ran it.
    QCOMPARE(f->host.modalWindows.last(), QStringLiteral("frmPaste"));
    QCOMPARE(calc->mmExpression->toPlainText(), expected);
    // Button1 accepts the calculated-field dialog, showing that the nested run left it usable.
    calc->Button1->click();
    QCOMPARE(calc->result(), int(QDialog::Accepted));
}

CORVINA_TEST(tst_ExpressionEditor)
#include "tst_expressionEditor.moc"
