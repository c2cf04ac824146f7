/*
 * Checks that the designer's Structure tree, which is updated in place as the user edits a form,
 * ends up showing exactly what a tree rebuilt from scratch shows. TreeForm builds a form with
 * nested controls and a second form. shownTree reduces the tree to values that can be compared:
 * row text with depth and state, icons, accessible names, and whether the current row is visible.
 * Each data row of the first test is an Edit applied between a first selection and that
 * comparison, and the rebuild is forced by switching to the second form's tab and back. The second
 * test watches the tree's model signals to show that selecting or dragging a control rewrites no
 * row.
 */
#include "DesignerFixture.h"
#include "InspectorInput.h"

#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTreeWidget>
#include <functional>

namespace {

// What the Structure tree shows: each row with its depth, text, class image, picture and
// whether it is open, selected or current; the rows as a screen reader reads them; whether the
// current row is in view.
struct TreeShown {
    // One entry per row in iteration order; for example, a selected row two levels down, named
    // Label1 and holding 3 under Qt::UserRole, reads "..Label1:3 selected".
    QStringList rows;
    // Icons are rendered at 24x24, in the same order as rows, so two trees can be compared pixel
    // for pixel.
    QList<QImage> pictures;
    QStringList accessibleRows;
    bool currentInView = false;
    bool operator==(const TreeShown &) const = default;
};

// QTreeWidgetItemIterator walks every item in pre-order, including rows inside collapsed parents,
// so hidden rows are compared too.
TreeShown shownTree(QTreeWidget &tree)
{
    TreeShown shown;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const QTreeWidgetItem *row = *it;
        // Depth is the number of ancestors: a top-level row gets no dot, its children one, and so
        // on.
        int depth = 0;
        for (const QTreeWidgetItem *up = row->parent(); up; up = up->parent())
            ++depth;
        // "open" is written only for rows that have children, so the expanded flag of a leaf,
        // which shows nothing on screen, cannot make two trees differ.
        shown.rows << QString(depth, QLatin1Char('.')) + row->text(0) + QLatin1Char(':')
                          + QString::number(row->data(0, Qt::UserRole).toInt())
                          + (row->isExpanded() && row->childCount() ? " open" : "")
                          + (row->isSelected() ? " selected" : "")
                          + (tree.currentItem() == row ? " current" : "");
        shown.pictures << row->icon(0).pixmap(24, 24).toImage();
    }
    // The accessible view is read through the table interface, row by row in column 0, as
    // assistive tools see it; if the tree offers no such interface the list stays empty.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&tree);
    if (QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr)
        for (int row = 0; row < cells->rowCount(); ++row)
            if (QAccessibleInterface *cell = cells->cellAt(row, 0))
                shown.accessibleRows << cell->text(QAccessible::Name);
    // The whole item rectangle must lie inside the viewport, so a row cut off at the edge counts
    // as not in view; the flag stays false when there is no current row.
    if (QTreeWidgetItem *current = tree.currentItem())
        shown.currentInView = tree.viewport()->rect().contains(tree.visualItemRect(current));
    return shown;
}

// A form of more rows than the tree shows at once: controls on the form, a panel with two, a
// page control with one on its first page.
struct TreeForm : FormPage {
    // The 24 controls placed directly on the form, in placing order; the data rows pick them by
    // index.
    QList<QWidget *> controls;
    QWidget *box = nullptr;
    TdbPageControl *pages = nullptr;
    TreeForm()
    {
        // The main window must be active before any control is placed.
        QVERIFY(QTest::qWaitForWindowActive(m));
        // Even indexes are buttons and odd ones edits, six to a row, 96 pixels apart and with rows
        // 32 apart: control 20 sits at (8 + 96*2, 8 + 32*3) = (200, 104), and the four rows end
        // above the panel at y 160.
        for (int i = 0; i < 24; ++i)
            controls << place<QWidget>(i % 2 ? "tbEdit" : "tbButton",
                                       QPoint(8 + 96 * (i % 6), 8 + 32 * (i / 6)));
        box = place<QWidget>("tbPanel", QPoint(16, 160));
        place<QWidget>("tbLabel", QPoint(8, 8), box);
        place<QWidget>("tbCheckBox", QPoint(8, 40), box);
        pages = place<TdbPageControl>("tbPageControl", QPoint(260, 160));
        // The memo goes onto the page control's first page, so that part of the tree nests the
        // memo under the page control and its page.
        if (pages)
            place<QWidget>("tbMemo", QPoint(8, 8), pages->Pages().at(0));
        // A second form, whose page the tree shows in between.
        f.host.inputAnswers = {QStringLiteral("Other")};
        // The new form's name prompt is answered from inputAnswers; clicking tab 1 then brings
        // back the form built above, while the tests use tab 2 for the second form.
        m->tbNewForm->trigger();
        QTabBar *bar = m->PageControl->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    }
    // Right-clicks near the control's top-left corner, triggers the grab handle's popup action
    // whose objectName is item, and hides the menu afterwards.
    void rightClickMenu(QWidget *control, const char *item)
    {
        QTest::mouseClick(control, Qt::RightButton, {}, QPoint(4, 4));
        QMenu *menu = DesignGrabHandle->PopupMenu;
        QVERIFY(menu->isVisible());
        menu->findChild<QAction *>(QString::fromLatin1(item))->trigger();
        menu->hide();
    }
    // Finds the row by exact text anywhere in the tree and scrolls it into view first, because
    // visualItemRect of an off-screen row lies outside the viewport; then it clicks the row's
    // centre.
    void clickInTree(const QString &name)
    {
        QTreeWidget *tree = m->treeControls;
        QTreeWidgetItem *row =
            tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY2(row, qPrintable(name));
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    }
};

using Edit = std::function<void(TreeForm &)>;

} // namespace
// Lets addColumn and QFETCH carry an Edit through QVariant.
Q_DECLARE_METATYPE(Edit)

class tst_StructureTree : public QObject {
    Q_OBJECT
private slots:
    void keptTreeShowsWhatABuiltTreeShows_data();
    void keptTreeShowsWhatABuiltTreeShows();
    void clickOrDragChangesNoRow();
};

void tst_StructureTree::keptTreeShowsWhatABuiltTreeShows_data()
{
    QTest::addColumn<Edit>("edit");
    // The test has already selected control 10, so this plain click moves the selection from
    // control 10 to control 20.
    QTest::addRow("click on a control") << Edit([](TreeForm &t) { t.press(t.controls.at(20)); });
    QTest::addRow("drag a control") << Edit([](TreeForm &t) {
        QWidget *control = t.controls.at(14);
        const QPoint start = control->pos();
        // Drags in two moves. The offsets are taken in panel coordinates from the control's first
        // position, and mapFrom turns them into the control's own coordinates, which shift as it
        // moves.
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(10, 10));
        for (const QPoint by : {QPoint(20, 12), QPoint(44, 30)})
            QTest::mouseMove(control, control->mapFrom(t.panel, start + by));
        QTest::mouseRelease(control, Qt::LeftButton, {},
                            control->mapFrom(t.panel, start + QPoint(44, 30)));
        // Confirms the drag really moved the control, so this row does not merely repeat the click
        // case.
        QVERIFY(control->pos() != start);
    });
    QTest::addRow("click on the empty form") << Edit([](TreeForm &t) {
        t.press(t.controls.at(20));
        // (700, 500) lies beyond every placed control, so the click lands on the bare form.
        QTest::mouseClick(t.panel, Qt::LeftButton, {}, QPoint(700, 500));
    });
    QTest::addRow("click on a row of the tree") << Edit([](TreeForm &t) {
        // Label1 is the label inside the panel, so a nested row is selected from the tree before
        // control 3 is clicked.
        t.clickInTree(QStringLiteral("Label1"));
        t.press(t.controls.at(3));
    });
    QTest::addRow("place on the form")
        << Edit([](TreeForm &t) { t.place<QWidget>("tbComboBox", QPoint(600, 400)); });
    QTest::addRow("place into the panel")
        << Edit([](TreeForm &t) { t.place<QWidget>("tbEdit", QPoint(80, 60), t.box); });
    QTest::addRow("place a page control")
        << Edit([](TreeForm &t) { t.place<QWidget>("tbPageControl", QPoint(500, 360)); });
    QTest::addRow("delete by its key") << Edit([](TreeForm &t) {
        t.press(t.controls.at(0));
        QTest::keyClick(t.panel, Qt::Key_Delete);
    });
    QTest::addRow("delete the panel with its controls") << Edit([](TreeForm &t) {
        // Deleting the panel also takes away the two rows of its children.
        t.press(t.box);
        QTest::keyClick(t.panel, Qt::Key_Delete);
    });
    QTest::addRow("cut and paste into the panel") << Edit([](TreeForm &t) {
        t.press(t.controls.at(5));
        QTest::keyClick(t.panel, Qt::Key_X, Qt::ControlModifier);
        t.press(t.box);
        QTest::keyClick(t.panel, Qt::Key_V, Qt::ControlModifier);
    });
    QTest::addRow("copy and paste") << Edit([](TreeForm &t) {
        t.press(t.controls.at(7));
        QTest::keyClick(t.panel, Qt::Key_C, Qt::ControlModifier);
        // A click on the bare form first, so that only the form is selected when Ctrl+V is
        // pressed.
        QTest::mouseClick(t.panel, Qt::LeftButton, {}, QPoint(700, 500));
        QTest::keyClick(t.panel, Qt::Key_V, Qt::ControlModifier);
    });
    QTest::addRow("rename in the inspector") << Edit([](TreeForm &t) {
        t.press(t.controls.at(9));
        typeInto(t.grid, QStringLiteral("Name"), QStringLiteral("Renamed"), Qt::Key_Return);
    });
    QTest::addRow("rename the form in the inspector") << Edit([](TreeForm &t) {
        // Selecting the bare form puts the form itself in the inspector, so the rename changes the
        // tree's top row.
        QTest::mouseClick(t.panel, Qt::LeftButton, {}, QPoint(700, 500));
        typeInto(t.grid, QStringLiteral("Name"), QStringLiteral("Orders"), Qt::Key_Return);
    });
    // Menu actions are found by objectName; the click that follows each reordering checks the tree
    // after it.
    QTest::addRow("bring to front, then a click") << Edit([](TreeForm &t) {
        t.rightClickMenu(t.controls.at(1), "mniBringFront");
        t.press(t.controls.at(1));
    });
    QTest::addRow("send to back, then a click") << Edit([](TreeForm &t) {
        t.rightClickMenu(t.controls.at(22), "mniSendBack");
        t.press(t.controls.at(22));
    });
    QTest::addRow("new page, then a click") << Edit([](TreeForm &t) {
        t.rightClickMenu(t.pages, "mniNewPage");
        t.press(t.controls.at(2));
    });
    QTest::addRow("page index in the inspector") << Edit([](TreeForm &t) {
        // Sets PageIndex of TabSheet2 to 0 from the inspector, then moves the selection to control
        // 2.
        t.clickInTree(QStringLiteral("TabSheet2"));
        typeInto(t.grid, QStringLiteral("PageIndex"), QStringLiteral("0"), Qt::Key_Return);
        t.press(t.controls.at(2));
    });
    QTest::addRow("tab order in the inspector") << Edit([](TreeForm &t) {
        t.press(t.controls.at(12));
        typeInto(t.grid, QStringLiteral("TabOrder"), QStringLiteral("0"), Qt::Key_Return);
        t.press(t.controls.at(12));
    });
    QTest::addRow("a closed row, then a click") << Edit([](TreeForm &t) {
        // Left on the selected panel row collapses it, so the kept and built trees must agree on
        // the closed state.
        t.clickInTree(QStringLiteral("Panel1"));
        QTest::keyClick(t.m->treeControls, Qt::Key_Left);
        t.press(t.controls.at(4));
    });
    QTest::addRow("the tree scrolled, then a click") << Edit([](TreeForm &t) {
        t.press(t.controls.at(23));
        QScrollBar *bar = t.m->treeControls->verticalScrollBar();
        // Scrolls the tree half-way; the second click on control 23 must bring its row back into
        // view, which currentInView compares.
        bar->setValue(bar->maximum() / 2);
        t.press(t.controls.at(23));
    });
    QTest::addRow("another form and back") << Edit([](TreeForm &t) {
        t.press(t.controls.at(6));
        // Answers the third form's name prompt; the edit is placed on that active form, and tab 1
        // then returns to the first form.
        t.f.host.inputAnswers = {QStringLiteral("Third")};
        t.m->tbNewForm->trigger();
        t.place<QWidget>("tbEdit", QPoint(16, 16), t.m->GetActiveDesignPanelForm());
        QTabBar *bar = t.m->PageControl->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        t.press(t.controls.at(6));
    });
}

// Whatever the user did, the tree kept from edit to edit shows exactly what a tree built from
// nothing for the same form and selection shows.
void tst_StructureTree::keptTreeShowsWhatABuiltTreeShows()
{
    QFETCH(Edit, edit);
    TreeForm t;
    QVERIFY(t.pages);
    QTreeWidget *tree = t.m->treeControls;
    // A first selection, so that the edit starts from a tree already shown.
    t.press(t.controls.at(10));
    edit(t);
    // Lets queued tree updates run before the kept tree is read.
    QCoreApplication::processEvents();
    const TreeShown kept = shownTree(*tree);
    // More than one row, so that two empty trees cannot pass as equal.
    QVERIFY(kept.rows.size() > 1);

    // Another form's page and back: the tree is built from nothing, the selection unchanged.
    QWidget *current = t.m->CurrentCtrlInspector;
    QTabBar *bar = t.m->PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    // Confirms the tree really switched to the other form before coming back, so the second
    // reading comes from a rebuilt tree.
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Other"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(t.m->CurrentCtrlInspector.data(), current);
    QCoreApplication::processEvents();
    const TreeShown built = shownTree(*tree);
    QCOMPARE(kept.rows, built.rows);
    QCOMPARE(kept.accessibleRows, built.accessibleRows);
    QCOMPARE(kept.currentInView, built.currentInView);
    QVERIFY(kept.pictures == built.pictures);
}

// A click on a control, or a drag of one, changes only which row is current: no row of the
// tree is made, taken or written again, and a screen reader hears of no new rows.
void tst_StructureTree::clickOrDragChangesNoRow()
{
    TreeForm t;
    QTreeWidget *tree = t.m->treeControls;
    t.press(t.controls.at(10));
    // The spies are attached only after the first selection, so building the tree and that
    // selection are not counted.
    QAbstractItemModel *model = tree->model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy written(model, &QAbstractItemModel::dataChanged);
    t.press(t.controls.at(20));
    // The current row follows the clicked control, matched by its objectName.
    QCOMPARE(tree->currentItem()->text(0), t.controls.at(20)->objectName());
    QWidget *control = t.controls.at(3);
    const QPoint start = control->pos();
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(control, control->mapFrom(t.panel, start + QPoint(40, 24)));
    QTest::mouseRelease(control, Qt::LeftButton, {},
                        control->mapFrom(t.panel, start + QPoint(40, 24)));
    QVERIFY(control->pos() != start);
    QCOMPARE(tree->currentItem()->text(0), control->objectName());
    // Any insertion, removal, move, reset or data change of the model counts, and the sum of all
    // of them must be zero.
    QCOMPARE(inserted.size() + removed.size() + moved.size() + reset.size() + written.size(), 0);
}

CORVINA_TEST(tst_StructureTree)
#include "tst_structureTree.moc"
