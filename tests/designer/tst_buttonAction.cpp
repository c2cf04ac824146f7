/*
 * Drives the designer's button action editor through its real widgets and checks what the editor
 * writes onto a button. ActionProject loads a two-table project from an ini text, creates a form,
 * switches to the page control's second tab and places two edits and two grids on the active
 * panel. Each test places a button, opens the editor from the inspector's "Action" row, works the
 * dialog inside a callback that runs while the dialog is modal, and then checks the button's db
 * fields. Some tests also check the messages the host collected, the inspector's text or the saved
 * forms file.
 */
#include "DesignerFixture.h"
#include "InspectorInput.h"
#include "QueryEditorInput.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_Paste.h"
#include "designer/inspector/uInspector.h"
#include "designer/inspector/uInspectorGrid.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "formats/ButtonActions.h"
#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using designer::Lang;
using formats::TActionDbType;
using formats::TXmlElement;

namespace {

// People has a counter and a calculated field; Orders links to People.
const QByteArray tablesFile = "[People]\r\nisdictionary=0\r\n-name=TEXT\r\n_born=DATE\r\n"
                              "*record_count=1\r\n%total=1 + 1\r\n"
                              "[Orders]\r\nisdictionary=0\r\n^id_People=People\r\n"
                              "_amount=REAL\r\n";

// A project with the two tables, a second form and, on the first form, two edits and two
// grids; buttons are placed by each test.
struct ActionProject {
    // Declared first because members are built in declaration order, and m and dialog are read
    // from this fixture.
    DesignerFixture f;
    TfrmMain *m = f.main();
    // The editor object belongs to the fixture's windows, so it can still be read after it closes;
    // okChecksAndWrites reads its action list this way.
    TfrmButtonAction *dialog = f.windows->buttonAction.get();
    // Null until the constructor finds the active panel, so place must not be called before that.
    TPanelForm *panel = nullptr;
    ActionProject()
    {
        // The tables text goes to disk first, since LoadTablesIni takes a path; the tests' table
        // and field names come from it.
        writeBytes(f.path("tables.ini"), tablesFile);
        LoadTablesIni(f.path("tables.ini"), m->TableEditor(), m);
        // The new form is named "Orders"; the form lists in the data rows pick this name.
        m->CreateNewForm(QStringLiteral("Orders"));
        QTabBar *bar = m->PageControl->tabBar();
        // The tab is clicked before the panel is read, so the controls land on the page this click
        // makes active.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        panel = m->GetActiveDesignPanelForm();
        // Each control is renamed as soon as it is placed; the dialog lists controls by these
        // names.
        place<TdbEdit>("tbEdit", QPoint(16, 16))->setObjectName(QStringLiteral("edName"));
        place<TdbEdit>("tbEdit", QPoint(16, 56))->setObjectName(QStringLiteral("edBorn"));
        place<TdbStringGrid>("tbStringGrid", QPoint(16, 96))
            ->setObjectName(QStringLiteral("grdPeople"));
        place<TdbStringGrid>("tbStringGrid", QPoint(16, 300))
            ->setObjectName(QStringLiteral("grdOrders"));
    }
    // placeOn places the tool named by button at pos, and qobject_cast gives null when the placed
    // object is not a T.
    template <typename T> T *place(const char *button, QPoint pos)
    {
        return qobject_cast<T *>(FormPage::placeOn(*m, panel, button, pos));
    }
    // Each call places a new button, by default to the right of the edits.
    TdbButton *button(QPoint pos = QPoint(400, 16)) { return place<TdbButton>("tbButton", pos); }
    // Opens the editor with the button of the inspector's "Action" row; `drive` works the
    // dialog while it is shown, and the dialog is closed afterwards if it is still open.
    void edit(TdbButton *b, const std::function<void(TfrmButtonAction &)> &drive)
    {
        // Selecting the button first makes the inspector's "Action" row belong to it before its
        // edit button is pressed.
        m->InspectorControl(b);
        bool driven = false;
        // The handler is registered before the press because the dialog runs modally inside
        // pressEditButton; driven shows afterwards that drive really ran.
        whenModal<TfrmButtonAction>([&](TfrmButtonAction *d) {
            drive(*d);
            driven = true;
        });
        pressEditButton(m->Inspector, QStringLiteral("Action"));
        QVERIFY(driven);
    }
    // Clearing after reading means each check sees only the messages raised since the last call.
    QStringList takeMessages()
    {
        const QStringList texts = f.host.messageTexts();
        f.host.messages.clear();
        return texts;
    }
};

} // namespace

// QtTest runs these private slots as test functions, and each `_data` slot supplies the rows of
// the slot with the same name.
class tst_ButtonAction : public QObject {
    Q_OBJECT
private slots:
    void searchPage();
    void storedSearchOpens();
    void okChecksAndWrites_data();
    void okChecksAndWrites();
    void closingWithoutOK();
    void reportAndSqlPages();
    void everyPageCentredOnScreen();
    void controlListsSortWithoutCase();
    void listsOpenOnTheItemTheyShow();
    void keyboardPathThroughAPage_data();
    void keyboardPathThroughAPage();
    void everyActionHasItsRow();
};

// Controls, table, tree, result rows, sort and grid set up by clicks, keys and a drag.
void tst_ButtonAction::searchPage()
{
    // The button's action starts unset, so the dialog opens without a page and the test picks
    // Search itself.
    ActionProject p;
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbButtonAction, QStringLiteral("Search"));
        QVERIFY(d.pnSearch->isVisible());
        QVERIFY(!d.pnSQL->isVisible());
        // Choosing a page sends the keyboard to that page's first control, the list of available
        // controls.
        QCOMPARE(d.focusWidget(), d.lbControlSearch1);
        // The form's data controls, sorted; the button is none of them.
        QCOMPARE(itemsOf(d.lbControlSearch1),
                 (QStringList{"edBorn", "edName", "grdOrders", "grdPeople"}));
        // The three ways of adding, a double-click, a click plus the add button, and Return, each
        // append at the end of the chosen list in the order they are used.
        doubleClickItem(d.lbControlSearch1, QStringLiteral("edName"));
        clickItem(d.lbControlSearch1, QStringLiteral("edBorn"));
        click(d.bAddCtrlSearch);
        clickItem(d.lbControlSearch1, QStringLiteral("grdOrders"));
        QTest::keyClick(d.lbControlSearch1, Qt::Key_Return);
        QCOMPARE(itemsOf(d.lbControlSearch2), (QStringList{"edName", "edBorn", "grdOrders"}));
        // Back into the available list, which stays sorted.
        clickItem(d.lbControlSearch2, QStringLiteral("grdOrders"));
        // Delete sends grdOrders back to the available list. With edBorn and edName chosen, that
        // list is then grdOrders, grdPeople.
        QTest::keyClick(d.lbControlSearch2, Qt::Key_Delete);
        QCOMPARE(itemsOf(d.lbControlSearch1), (QStringList{"grdOrders", "grdPeople"}));
        // edBorn is taken back with the button and added again, so it goes to the end: edName,
        // edBorn.
        clickItem(d.lbControlSearch2, QStringLiteral("edBorn"));
        click(d.bDelCtrlSearch);
        clickItem(d.lbControlSearch1, QStringLiteral("edBorn"));
        click(d.bAddCtrlSearch);
        QCOMPARE(itemsOf(d.lbControlSearch2), (QStringList{"edName", "edBorn"}));

        // Every table is in the tree whichever is chosen; a counter offers record_count.
        choose(d.cbGeneralTableSearch, QStringLiteral("Orders"));
        // Each table is a top-level node with its fields as children, People listed before Orders,
        // and this does not change when the general table changes.
        QCOMPARE(treeOf(d.treeFieldsSearch),
                 (QStringList{"People:name,born,total,record_count", "Orders:amount"}));
        // A table node adds nothing.
        QTest::mouseClick(d.treeFieldsSearch->viewport(), Qt::LeftButton, {},
                          d.treeFieldsSearch->visualItemRect(d.treeFieldsSearch->topLevelItem(0))
                              .center());
        // The clicked node is the People table, and adding with a table node selected leaves the
        // result rows empty.
        click(d.bAddFieldSearch);
        QCOMPARE(d.vlstFieldsSearch->rowCount(), 0);
        // Four fields go in four ways: the button, a double-click, Return and the button again.
        // The rows keep that order, each with an empty title after "=".
        clickField(d.treeFieldsSearch, "People", "name");
        click(d.bAddFieldSearch);
        QTreeWidgetItem *total = clickField(d.treeFieldsSearch, "People", "total");
        QTest::mouseDClick(d.treeFieldsSearch->viewport(), Qt::LeftButton, {},
                           d.treeFieldsSearch->visualItemRect(total).center());
        clickField(d.treeFieldsSearch, "People", "record_count");
        QTest::keyClick(d.treeFieldsSearch, Qt::Key_Return);
        clickField(d.treeFieldsSearch, "Orders", "amount");
        click(d.bAddFieldSearch);
        QCOMPARE(rowsOf(d.vlstFieldsSearch),
                 (QStringList{"People.name=", "People.total=", "People.record_count=",
                              "Orders.amount="}));
        // A calculated field is a result row but never a sort item; the counter is one.
        QCOMPARE(itemsOf(d.cbSortSearch),
                 (QStringList{"No", "People.name", "People.record_count", "Orders.amount"}));

        // Moving keeps the sort choice: the buttons, the keys and a drag.
        choose(d.cbSortSearch, QStringLiteral("People.record_count"));
        // Trace: the rows are name, total, record_count, amount. Selecting row 3 and pressing up
        // gives name, total, amount, record_count, and the current row follows to 2.
        clickKey(d.vlstFieldsSearch, 3);
        click(d.bRowUpSearch);
        QCOMPARE(d.vlstFieldsSearch->currentRow(), 2);
        // Ctrl+Up moves the current row, amount, up once more, to row 1. The down button then
        // moves it back to row 2.
        QTest::keyClick(d.vlstFieldsSearch, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(rowsOf(d.vlstFieldsSearch).first(2),
                 (QStringList{"People.name=", "Orders.amount="}));
        click(d.bRowDownSearch);
        QCOMPARE(d.vlstFieldsSearch->currentRow(), 2);
        // The press on row 0 moves over row 1 before row 3 and is released on row 3, so name is
        // dropped last: total, amount, record_count, name.
        QTest::mousePress(d.vlstFieldsSearch->viewport(), Qt::LeftButton, {},
                          cellCentre(d.vlstFieldsSearch, 0, 0));
        QTest::mouseMove(d.vlstFieldsSearch->viewport(), cellCentre(d.vlstFieldsSearch, 1, 0));
        QTest::mouseMove(d.vlstFieldsSearch->viewport(), cellCentre(d.vlstFieldsSearch, 3, 0));
        QTest::mouseRelease(d.vlstFieldsSearch->viewport(), Qt::LeftButton, {},
                            cellCentre(d.vlstFieldsSearch, 3, 0));
        QCOMPARE(rowsOf(d.vlstFieldsSearch),
                 (QStringList{"People.total=", "Orders.amount=", "People.record_count=",
                              "People.name="}));
        // The sort combo keeps record_count through every move because the moves only reorder
        // rows.
        QCOMPARE(d.cbSortSearch->currentText(), QStringLiteral("People.record_count"));
        // Adding or removing a row resets it.
        clickKey(d.vlstFieldsSearch, 0);
        // Deleting row 0 (total) resets the sort to index 0, "No". Adding born after People.name
        // was chosen resets it again.
        QTest::keyClick(d.vlstFieldsSearch, Qt::Key_Delete);
        QCOMPARE(d.cbSortSearch->currentIndex(), 0);
        choose(d.cbSortSearch, QStringLiteral("People.name"));
        clickField(d.treeFieldsSearch, "People", "born");
        click(d.bAddFieldSearch);
        QCOMPARE(d.cbSortSearch->currentIndex(), 0);
        // The row deleted here is born, at row 3, which leaves amount, record_count, name.
        clickKey(d.vlstFieldsSearch, 3);
        click(d.bDeleteFieldSearch);

        // Titles typed in place; the last one left empty.
        typeTitle(d.vlstFieldsSearch, 0, QStringLiteral("Amount"));
        // typeTitle edits a row's title in place. Row 1 keeps its empty title, which comes back as
        // "People.record_count=".
        typeTitle(d.vlstFieldsSearch, 2, QStringLiteral("Name"));
        QCOMPARE(rowsOf(d.vlstFieldsSearch),
                 (QStringList{"Orders.amount=Amount", "People.record_count=", "People.name=Name"}));
        // The dialog is still open after the title edits.
        QVERIFY(d.isVisible());
        choose(d.cbSortSearch, QStringLiteral("People.record_count"));
        choose(d.cbSortAscDesc, QStringLiteral("Descending"));
        choose(d.cbGridsSearch, QStringLiteral("grdOrders"));
        click(d.bOKSearch);
        QVERIFY(!d.isVisible());
    });
    // No message means OK accepted the page and the dialog closed.
    QCOMPARE(p.takeMessages(), QStringList());
    QCOMPARE(b->dbActionType, TActionDbType::adbSearch);
    // The chosen controls are joined with commas in list order. The sort order comes from the
    // Descending choice, so dbSortAsc becomes false.
    QCOMPARE(b->dbListControls, QStringLiteral("edName,edBorn"));
    QCOMPARE(b->dbGeneralTable, QStringLiteral("Orders"));
    QCOMPARE(b->dbListFields, QStringLiteral("Orders.amount,People.record_count,People.name"));
    // There is one title per row, joined with commas, so row 1's empty title shows as the empty
    // entry between the two commas.
    QCOMPARE(b->dbListFieldsNames, QStringLiteral("Amount,,Name"));
    QCOMPARE(b->dbSortField, QStringLiteral("People.record_count"));
    QVERIFY(!b->dbSortAsc);
    QCOMPARE(b->dbResultControl, QStringLiteral("grdOrders"));
    // The inspector shows the new action.
    QCOMPARE(p.m->Inspector->Value("Action"), QStringLiteral("[SEARCH]"));
}

// What a stored Search button opens with, and what OK writes back from it.
void tst_ButtonAction::storedSearchOpens()
{
    ActionProject p;
    TdbButton *b = p.button();
    // The stored values use mixed letter case, include a control "gone" that is not on the form,
    // give two titles for three fields and sort on the calculated field total.
    b->dbActionType = TActionDbType::adbSearch;
    b->dbListControls = QStringLiteral("EDNAME,gone,grdPeople");
    b->dbGeneralTable = QStringLiteral("people");
    b->dbListFields = QStringLiteral("People.name,People.total,Orders.amount");
    b->dbListFieldsNames = QStringLiteral("N,T");
    b->dbSortField = QStringLiteral("People.total");
    b->dbSortAsc = true;
    b->dbResultControl = QStringLiteral("GRDPEOPLE");
    p.edit(b, [&](TfrmButtonAction &d) {
        QVERIFY(d.pnSearch->isVisible());
        // The vanished control drops out; the others keep their stored spelling.
        QCOMPARE(itemsOf(d.lbControlSearch2), (QStringList{"EDNAME", "grdPeople"}));
        // Matching is done without letter case: EDNAME and grdPeople count as chosen, so only
        // edBorn and grdOrders are still available. The stored table "people" opens as People.
        QCOMPARE(itemsOf(d.lbControlSearch1), (QStringList{"edBorn", "grdOrders"}));
        QCOMPARE(d.cbGeneralTableSearch->currentText(), QStringLiteral("People"));
        // Two titles for three fields: the third row has none.
        QCOMPARE(rowsOf(d.vlstFieldsSearch),
                 (QStringList{"People.name=N", "People.total=T", "Orders.amount="}));
        // A calculated sort field is no sort item: "No".
        QCOMPARE(d.cbSortSearch->currentIndex(), 0);
        // dbSortAsc true opens as index 0; the second round shows that false opens as index 1.
        QCOMPARE(d.cbSortAscDesc->currentIndex(), 0);
        QCOMPARE(d.cbGridsSearch->currentText(), QStringLiteral("grdPeople"));
        click(d.bOKSearch);
    });
    // OK writes only what the dialog shows: "gone" is dropped, there are three title entries for
    // three rows, the sort field is empty for "No", and dbSortAsc stays true.
    QCOMPARE(b->dbListControls, QStringLiteral("EDNAME,grdPeople"));
    QCOMPARE(b->dbListFieldsNames, QStringLiteral("N,T,"));
    QCOMPARE(b->dbSortField, QString());
    QVERIFY(b->dbSortAsc);

    // Five titles for three fields keep the first three; a table that is gone is not chosen,
    // OK refuses it, and choosing a table empties the rows.
    b->dbGeneralTable = QStringLiteral("Gone");
    // There are five titles for three rows, and the sort field "orders.AMOUNT" matches the row
    // Orders.amount without letter case.
    b->dbListFieldsNames = QStringLiteral("a,b,c,d,e");
    b->dbSortField = QStringLiteral("orders.AMOUNT");
    b->dbSortAsc = false;
    p.edit(b, [&](TfrmButtonAction &d) {
        // A stored table that is not in the project leaves the combo at -1, and OK refuses with
        // the no-table message.
        QCOMPARE(d.cbGeneralTableSearch->currentIndex(), -1);
        QCOMPARE(rowsOf(d.vlstFieldsSearch),
                 (QStringList{"People.name=a", "People.total=b", "Orders.amount=c"}));
        QCOMPARE(d.cbSortSearch->currentText(), QStringLiteral("Orders.amount"));
        QCOMPARE(d.cbSortAscDesc->currentIndex(), 1);
        click(d.bOKSearch);
        QCOMPARE(p.takeMessages(), QStringList{Lang.No_table_is_selected_for_search});
        QVERIFY(d.isVisible());
        choose(d.cbGeneralTableSearch, QStringLiteral("Orders"));
        // Choosing a table drops the result rows built for the earlier one. The dialog is then
        // closed by edit without OK.
        QCOMPARE(d.vlstFieldsSearch->rowCount(), 0);
    });
    // Closed without OK: nothing written.
    QCOMPARE(b->dbGeneralTable, QStringLiteral("Gone"));
    // Closing without OK leaves the stored, unmatched values as they were.
    QCOMPARE(b->dbListFieldsNames, QStringLiteral("a,b,c,d,e"));
}

// Per page: each step, then OK and the message it gives (none: the dialog closes); then the
// properties OK wrote ("name=value" of the button's properties).
using Step = std::pair<std::function<void(TfrmButtonAction &)>, QString>;
// A step works the dialog, and its string is the message the next OK must raise; an empty string
// means OK accepts. The metatype lets a QTest column hold the vector.
Q_DECLARE_METATYPE(std::vector<Step>)

void tst_ButtonAction::okChecksAndWrites_data()
{
    // action is the action's text in the editor's combo, and written holds "property=value" pairs
    // to check afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QStringList>("written");
    // none presses OK with nothing changed, to get the page's first complaint.
    const auto none = [](TfrmButtonAction &) {};
    // The pointer to a combo member lets a step be written before any dialog exists; the lambda
    // looks up the combo on the dialog it is given.
    const auto pick = [](QComboBox *TfrmButtonAction::*list, const char *text) {
        return [list, text](TfrmButtonAction &d) { choose(d.*list, QString::fromLatin1(text)); };
    };
    // A double-click moves the named control from the given available list to the chosen one.
    const auto addControl = [](QListWidget *TfrmButtonAction::*list, const char *name) {
        return [list, name](TfrmButtonAction &d) {
            doubleClickItem(d.*list, QString::fromLatin1(name));
        };
    };
    // Each step clears the complaint the step before it raised, so the page's checks come in this
    // order: controls, table, result field, grid.
    QTest::newRow("search")
        << "Search"
        << std::vector<Step>{
               {none, Lang.Do_not_select_components_involved_in_search},
               {addControl(&TfrmButtonAction::lbControlSearch1, "edName"),
                Lang.No_table_is_selected_for_search},
               {pick(&TfrmButtonAction::cbGeneralTableSearch, "People"),
                Lang.You_did_not_select_table_field_for_result},
               {[](TfrmButtonAction &d) {
                    clickField(d.treeFieldsSearch, "People", "name");
                    click(d.bAddFieldSearch);
                },
                Lang.No_Table_Grid_is_selected_for_result},
               {pick(&TfrmButtonAction::cbGridsSearch, "grdPeople"), QString()}}
        << QStringList{"dbListControls=edName", "dbGeneralTable=People",
                       "dbListFields=People.name", "dbListFieldsNames=",
                       "dbResultControl=grdPeople"};
    QTest::newRow("new record")
        << "New Record"
        << std::vector<Step>{{none, Lang.Do_not_select_form_for_create_new_record},
                             {pick(&TfrmButtonAction::cbFormNewRecord, "Orders"), QString()}}
        << QStringList{"dbFormName=Orders"};
    // A second chosen control still gets the table message, so the controls check passed with the
    // first control alone and only the table is missing.
    QTest::newRow("save record")
        << "Save Record"
        << std::vector<Step>{
               {none, Lang.Do_not_select_components_involved_in_saving_of_record},
               {addControl(&TfrmButtonAction::lbControlSaveRecord1, "edBorn"),
                Lang.No_database_table_is_selected_to_saving_record},
               {addControl(&TfrmButtonAction::lbControlSaveRecord1, "edName"), 
                Lang.No_database_table_is_selected_to_saving_record},
               {pick(&TfrmButtonAction::cbGeneralTableSaveRecord, "Orders"), QString()}}
        << QStringList{"dbListControls=edBorn,edName", "dbGeneralTable=Orders"};
    // The grid is checked before the form.
    QTest::newRow("show record")
        << "Show Record"
        << std::vector<Step>{{none, Lang.No_Table_Grid_is_selected},
                             {pick(&TfrmButtonAction::cbGridsShowRecord, "grdOrders"),
                              Lang.Do_not_select_form_to_show_record},
                             {pick(&TfrmButtonAction::cbFormShowRecord, "Orders"), QString()}}
        << QStringList{"dbResultControl=grdOrders", "dbFormName=Orders"};
    // The confirm box starts checked, and Space unchecks it, which is written as
    // dbConfirmDelete=0.
    QTest::newRow("delete record")
        << "Delete Record"
        << std::vector<Step>{{none, Lang.No_Table_Grid_is_selected},
                             {[](TfrmButtonAction &d) {
                                  choose(d.cbGridsDelete, QStringLiteral("grdPeople"));
                                  QVERIFY(d.chbConformDelete->isChecked());
                                  QTest::keyClick(d.chbConformDelete, Qt::Key_Space);
                              },
                              QString()}}
        << QStringList{"dbResultControl=grdPeople", "dbConfirmDelete=0"};
    // The SQL page raises no complaint. Return in the memo gives a line break, which is written as
    // "\r\n".
    QTest::newRow("sql query")
        << "SQL query"
        << std::vector<Step>{{[](TfrmButtonAction &d) {
                                  QTest::keyClicks(d.mmSQL, "SELECT 1");
                                  QTest::keyClick(d.mmSQL, Qt::Key_Return);
                                  QTest::keyClicks(d.mmSQL, "FROM People");
                                  QTest::keyClicks(d.edTitles, "One,Two");
                                  choose(d.cbGridSQL, QStringLiteral("grdPeople"));
                                  choose(d.cbGridSQLGeneralTable, QStringLiteral("People"));
                              },
                              QString()}}
        << QStringList{"dbSQL=SELECT 1\r\nFROM People", "dbListFieldsNames=One,Two",
                       "dbResultControl=grdPeople", "dbGeneralTable=People"};
    // An untouched SQL page is accepted too, and OK writes its empty text, grid and table.
    QTest::newRow("empty sql query")
        << "SQL query" << std::vector<Step>{{none, QString()}}
        << QStringList{"dbSQL=", "dbResultControl=", "dbGeneralTable="};
    // dbReportFile stays empty because no report is chosen. The PDF choice is written as the
    // number of its TReportOpenIn value.
    QTest::newRow("report")
        << "Report"
        << std::vector<Step>{{[](TfrmButtonAction &d) {
                                  QTest::keyClicks(d.mmReportSQL, "SELECT * FROM Orders");
                                  choose(d.cbOpenIn, QStringLiteral("PDF"));
                                  choose(d.cbReportGrid, QStringLiteral("grdOrders"));
                              },
                              QString()}}
        << QStringList{"dbReportFile=", "dbSQL=SELECT * FROM Orders",
                       "dbResultControl=grdOrders", "dbReportOpenIn=4"};
    QTest::newRow("show form")
        << "Show Form"
        << std::vector<Step>{{none, Lang.Form_is_not_selected},
                             {pick(&TfrmButtonAction::cbShowForm, "Orders"), QString()}}
        << QStringList{"dbFormName=Orders"};
    // Close Form has no checks, and nothing is listed as written.
    QTest::newRow("close form") << "Close Form" << std::vector<Step>{{none, QString()}}
                                << QStringList{};
    QTest::newRow("open in excel")
        << "Open in Excel"
        << std::vector<Step>{{none, Lang.No_Table_Grid_is_selected},
                             {pick(&TfrmButtonAction::cbGridsExcel, "grdOrders"), QString()}}
        << QStringList{"dbResultControl=grdOrders"};
}

namespace {
// Maps a name from the written column to the button's field, with enums and bools as their int
// values; an unlisted name gives "<unknown>", so it does not match an expected value.
QString propertyText(const TdbButton &b, const QString &name)
{
    if (name == QLatin1String("dbListControls"))
        return b.dbListControls;
    if (name == QLatin1String("dbGeneralTable"))
        return b.dbGeneralTable;
    if (name == QLatin1String("dbListFields"))
        return b.dbListFields;
    if (name == QLatin1String("dbListFieldsNames"))
        return b.dbListFieldsNames;
    if (name == QLatin1String("dbResultControl"))
        return b.dbResultControl;
    if (name == QLatin1String("dbFormName"))
        return b.dbFormName;
    if (name == QLatin1String("dbSQL"))
        return b.dbSQL;
    if (name == QLatin1String("dbReportFile"))
        return b.dbReportFile;
    if (name == QLatin1String("dbConfirmDelete"))
        return QString::number(int(b.dbConfirmDelete));
    if (name == QLatin1String("dbReportOpenIn"))
        return QString::number(int(b.dbReportOpenIn));
    return QStringLiteral("<unknown>");
}
} // namespace

// Every row starts from a new project and a new button, so rows do not affect each other.
void tst_ButtonAction::okChecksAndWrites()
{
    QFETCH(QString, action);
    QFETCH(std::vector<Step>, steps);
    QFETCH(QStringList, written);
    ActionProject p;
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbButtonAction, action);
        // VisibleOK gives the OK of the page that is shown; the same button is clicked after every
        // step.
        QPushButton *ok = d.VisibleOK();
        QVERIFY(ok && ok->isVisible());
        for (const auto &[step, message] : steps) {
            step(d);
            click(ok);
            // A refused OK leaves the dialog open with everything as it was.
            QCOMPARE(p.takeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
            // A refused OK keeps the dialog open, and an accepted one closes it. This is why the
            // last step of each row must expect no message.
            QCOMPARE(d.isVisible(), !message.isEmpty());
        }
        QVERIFY(!d.isVisible());
    });
    // The dialog is gone by now, so the combo is read through p.dialog. The action's row in the
    // combo is taken as its enum value, which everyActionHasItsRow checks.
    QCOMPARE(b->dbActionType, static_cast<TActionDbType>(
                                  p.dialog->cbButtonAction->findText(action)));
    for (const QString &pair : written) {
        // section(…, 1) keeps everything after the first "=", so a value that itself holds "="
        // stays whole; "dbSQL=SELECT 1…" gives the name dbSQL.
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(propertyText(*b, name), pair.section(QLatin1Char('='), 1));
    }
    // Every message is the dialog's own, captioned "Error".
    for (const platform::MessageRequest &request : p.f.host.messages)
        QCOMPARE(request.caption, Lang.Error);
}

// Closing on "No Action" clears only the action; closing on another action changes nothing;
// a Search button turned into another action keeps what only Search writes.
void tst_ButtonAction::closingWithoutOK()
{
    ActionProject p;
    TdbButton *b = p.button();
    // A full Search is set up and accepted first, so later closes can be checked against known
    // values.
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbButtonAction, QStringLiteral("Search"));
        doubleClickItem(d.lbControlSearch1, QStringLiteral("edName"));
        choose(d.cbGeneralTableSearch, QStringLiteral("People"));
        clickField(d.treeFieldsSearch, "People", "name");
        click(d.bAddFieldSearch);
        clickField(d.treeFieldsSearch, "People", "born");
        click(d.bAddFieldSearch);
        typeTitle(d.vlstFieldsSearch, 0, QStringLiteral("Name"));
        choose(d.cbSortSearch, QStringLiteral("People.born"));
        choose(d.cbSortAscDesc, QStringLiteral("Descending"));
        choose(d.cbGridsSearch, QStringLiteral("grdPeople"));
        click(d.bOKSearch);
    });
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbButtonAction, QStringLiteral("Close Form"));
        // Choosing Close Form puts the focus on that page's OK. Closing the window then leaves the
        // button's action as Search.
        QCOMPARE(d.focusWidget(), d.bOkCloseForm);
        d.close();
    });
    QCOMPARE(b->dbActionType, TActionDbType::adbSearch);
    p.edit(b, [&](TfrmButtonAction &d) {
        // The dialog must be the active window before Escape is sent. If nothing has focus, the
        // key goes to the dialog itself.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        choose(d.cbButtonAction, QStringLiteral("Close Form"));
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(b->dbActionType, TActionDbType::adbSearch);
    // The dialog is left for edit to close, which again writes nothing.
    p.edit(b, [&](TfrmButtonAction &d) { choose(d.cbButtonAction, QStringLiteral("Close Form")); });
    QCOMPARE(b->dbActionType, TActionDbType::adbSearch);
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbButtonAction, QStringLiteral("No Action"));
        // No Action has no page, so every page stays hidden.
        for (QFrame *page : d.Pages())
            QVERIFY(!page->isVisible());
    });
    // Only closing on No Action changes the button: the action is cleared but dbListFields keeps
    // the Search fields.
    QCOMPARE(b->dbActionType, TActionDbType::adbNone);
    QCOMPARE(p.m->Inspector->Value("Action"), QStringLiteral("[No action]"));
    QCOMPARE(b->dbListFields, QStringLiteral("People.name,People.born"));

    // Turned into a Close Form button by its OK, the Search settings stay.
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbButtonAction, QStringLiteral("Close Form"));
        // Space on the focused OK accepts Close Form. Only the action type changes, and the Search
        // fields below are kept.
        QTest::keyClick(d.bOkCloseForm, Qt::Key_Space);
    });
    QCOMPARE(b->dbActionType, TActionDbType::adbCloseForm);
    QCOMPARE(b->dbListControls, QStringLiteral("edName"));
    QCOMPARE(b->dbGeneralTable, QStringLiteral("People"));
    QCOMPARE(b->dbListFields, QStringLiteral("People.name,People.born"));
    QCOMPARE(b->dbListFieldsNames, QStringLiteral("Name,"));
    QCOMPARE(b->dbSortField, QStringLiteral("People.born"));
    QVERIFY(!b->dbSortAsc);
    QCOMPARE(b->dbResultControl, QStringLiteral("grdPeople"));
    // What the button holds is what the saved forms file keeps.
    p.f.host.saveAnswers.push_back(p.f.path("Shop/Shop.crv"));
    // The save dialog's answer is queued in saveAnswers before saving, and the project folder is
    // made so the save can write into it.
    QDir().mkpath(p.f.path("Shop"));
    p.m->SaveAsProject();
    const TXmlElement *stored = nullptr;
    const formats::TFormsDocument document = formats::readFormsFile(p.f.path("Shop/forms.xml"));
    // The controls are searched in every form by their Name attribute; the last one that matches
    // is kept.
    for (const TXmlElement &form : document.forms)
        for (const TXmlElement &control : form.children)
            if (control.attribute(QStringLiteral("Name")) == b->objectName())
                stored = &control;
    QVERIFY(stored);
    QCOMPARE(stored->attribute("dbActionType"), QStringLiteral("adbCloseForm"));
    QCOMPARE(stored->attribute("dbListControls"), QStringLiteral("edName"));
    QCOMPARE(stored->attribute("dbListFields"), QStringLiteral("People.name,People.born"));
    QCOMPARE(stored->attribute("dbListFieldsNames"), QStringLiteral("Name,"));
    QCOMPARE(stored->attribute("dbSortField"), QStringLiteral("People.born"));
    // The stored bool is spelled "False".
    QCOMPARE(stored->attribute("dbSortAsc"), QStringLiteral("False"));
    QCOMPARE(stored->attribute("dbResultControl"), QStringLiteral("grdPeople"));
}

// The report files as the folder gives them, after the designer item; the SQL page's general
// table follows the grid; the expression editor and the links.
void tst_ButtonAction::reportAndSqlPages()
{
    ActionProject p;
    TdbButton *b = p.button();
    // A Report button whose file is not in the folder and whose output is TIFF.
    b->dbActionType = TActionDbType::adbReport;
    b->dbReportFile = QStringLiteral("gone.fr3");
    b->dbReportOpenIn = formats::TReportOpenIn::rpoTIFF;
    // No project folder, no report folder: only the designer item.
    ProjectInfo.ReportDir = p.f.path("Report/");
    // The report folder does not exist yet, so the file list holds only the designer item.
    p.edit(b, [&](TfrmButtonAction &d) {
        QCOMPARE(itemsOf(d.cbReportFile), QStringList{Lang.Open_report_designer});
        QCOMPARE(d.cbOpenIn->currentText(), QStringLiteral("TIFF"));
        // The stored TIFF choice is shown as selected, among ten output choices.
        QCOMPARE(d.cbOpenIn->count(), 10);
    });
    // A folder named folder.fr3, a file with an upper-case extension and a .txt file: the set
    // compared below has the two .fr3 entries and the folder, but not c.txt.
    QDir().mkpath(p.f.path("Report/folder.fr3"));
    for (const char *name : {"b.fr3", "a.FR3", "c.txt"})
        writeBytes(p.f.path(QStringLiteral("Report/") + QLatin1String(name)), "<report/>");
    // The list the dialog should show comes from ListFilesInFolder itself, so its order is not
    // fixed by the test, only its contents.
    const QStringList listed = TfrmButtonAction::ListFilesInFolder(p.f.path("Report/"), "*.fr3");
    p.edit(b, [&](TfrmButtonAction &d) {
        QCOMPARE(itemsOf(d.cbReportFile), QStringList{Lang.Open_report_designer} + listed);
        // The stored gone.fr3 is not in the list, so nothing is selected and OK writes an empty
        // file name while keeping TIFF.
        QCOMPARE(d.cbReportFile->currentIndex(), -1);
        click(d.bReportOk);
    });
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()),
             (QSet<QString>{"a.FR3", "b.fr3", "folder.fr3"}));
    QCOMPARE(b->dbReportFile, QString());
    QCOMPARE(b->dbReportOpenIn, formats::TReportOpenIn::rpoTIFF);
    p.edit(b, [&](TfrmButtonAction &d) {
        choose(d.cbReportFile, QStringLiteral("b.fr3"));
        click(d.bReportOk);
    });
    QCOMPARE(b->dbReportFile, QStringLiteral("b.fr3"));
    // ProjectInfo is not part of p, so its report folder is reset here before the test goes on.
    ProjectInfo.ReportDir.clear();

    // The SQL page: the general table only with a grid, written as shown all the same; the
    // expression editor's text goes in at the caret; the links open their pages.
    b->dbActionType = TActionDbType::adbSQL;
    b->dbSQL = QStringLiteral("SELECT\r\nFROM People");
    b->dbGeneralTable = QStringLiteral("People");
    b->dbResultControl = QStringLiteral("grdPeople");
    QString linkText;
    // The paste dialog gets an expression and is accepted. The button action editor gets no answer
    // from this handler, and any other dialog is rejected.
    p.f.host.onModal = [](QDialog &dialog) -> std::optional<int> {
        auto *paste = qobject_cast<TfrmPaste *>(&dialog);
        if (!paste)
            return qobject_cast<TfrmButtonAction *>(&dialog)
                       ? std::nullopt
                       : std::optional<int>(QDialog::Rejected);
        paste->mmExpression->setPlainText(QStringLiteral("People.name"));
        return QDialog::Accepted;
    };
    p.edit(b, [&](TfrmButtonAction &d) {
        // The stored "\r\n" shows as a plain line break in the memo.
        QCOMPARE(d.mmSQL->toPlainText(), QStringLiteral("SELECT\nFROM People"));
        QVERIFY(d.cbGridSQLGeneralTable->isEnabled());
        QCOMPARE(d.cbGridSQLGeneralTable->currentText(), QStringLiteral("People"));
        // Clearing the grid disables the general table combo and its label. The table is still
        // written at 608 as it is shown.
        choose(d.cbGridSQL, QString());
        QVERIFY(!d.cbGridSQLGeneralTable->isEnabled());
        QVERIFY(!d.lbSQLGeneralTable->isEnabled());
        QTextCursor caret = d.mmSQL->textCursor();
        // Position 6 is right after "SELECT". Space goes in there, and Ctrl+E opens the expression
        // editor, whose text is inserted at the caret.
        caret.setPosition(6);
        d.mmSQL->setTextCursor(caret);
        QTest::keyClick(d.mmSQL, Qt::Key_Space);
        // A closed list leaves the offscreen platform's activation on it.
        QApplication::setActiveWindow(&d);
        QTest::keyClick(d.mmSQL, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(d.mmSQL->toPlainText(), QStringLiteral("SELECT People.name\nFROM People"));
        // The link's text is read now, before the dialog closes, and is checked later against the
        // document the host opened.
        linkText = d.lbSQLLink->text();
        // Tab onto the link, Enter opens it.
        d.lbSQLLink->setFocus();
        // Tab then Return opens the link, and the host records exactly one opened document.
        QTest::keyClick(d.lbSQLLink, Qt::Key_Tab);
        QTest::keyClick(d.lbSQLLink, Qt::Key_Return);
        click(d.bOKSql);
    });
    QVERIFY(p.f.host.modalWindows.contains(QStringLiteral("frmPaste")));
    QCOMPARE(b->dbSQL, QStringLiteral("SELECT People.name\r\nFROM People"));
    // With no grid chosen, OK writes an empty result control.
    QCOMPARE(b->dbResultControl, QString());
    QCOMPARE(b->dbGeneralTable, QStringLiteral("People"));
    QCOMPARE(p.f.host.openedDocuments.size(), 1);
    QVERIFY(linkText.contains(p.f.host.openedDocuments.first()));
}

// A list opened by a click highlights its chosen item, or its first one when none is chosen:
// Down steps on from the item shown, and Enter takes the one highlighted.
void tst_ButtonAction::listsOpenOnTheItemTheyShow()
{
    ActionProject p;
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        // Item 3 is Save Record, whose table combo starts with nothing chosen.
        choose(d.cbButtonAction, d.cbButtonAction->itemText(3));
        QComboBox *tables = d.cbGeneralTableSaveRecord;
        QCOMPARE(tables->currentIndex(), -1);
        // Returns empty while the popup is hidden or its current row is not selected, so QTRY
        // waits until a row is really highlighted.
        const auto highlighted = [&]() -> QString {
            QAbstractItemView *view = tables->view();
            if (!view->isVisible() || !view->selectionModel()->isSelected(view->currentIndex()))
                return QString();
            return view->currentIndex().data().toString();
        };
        // With no table chosen, the popup opens on its first item, People. Down then moves to
        // Orders, and Return takes it.
        QTest::mouseClick(tables, Qt::LeftButton);
        QTRY_COMPARE(highlighted(), QStringLiteral("People"));
        QTest::keyClick(tables->view(), Qt::Key_Down);
        QTest::keyClick(tables->view(), Qt::Key_Return);
        QTRY_VERIFY(!tables->view()->isVisible());
        QCOMPARE(tables->currentText(), QStringLiteral("Orders"));
        // Opening again highlights the chosen Orders, and Escape closes the popup without changing
        // the choice.
        QTest::mouseClick(tables, Qt::LeftButton);
        QTRY_COMPARE(highlighted(), QStringLiteral("Orders"));
        QTest::keyClick(tables->view(), Qt::Key_Escape);
        QTRY_VERIFY(!tables->view()->isVisible());
        QCOMPARE(tables->currentText(), QStringLiteral("Orders"));
    });
}

void tst_ButtonAction::keyboardPathThroughAPage_data()
{
    // action is a row of the action combo: 1 is Search and 3 is Save Record.
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("tabOrder"); // from the page's first control to its OK
    QTest::newRow("Search") << 1
                            << QStringList{"lbControlSearch1",     "bAddCtrlSearch",
                                           "bDelCtrlSearch",       "lbControlSearch2",
                                           "cbGeneralTableSearch", "treeFieldsSearch",
                                           "bAddFieldSearch",      "bDeleteFieldSearch",
                                           "vlstFieldsSearch",     "bRowUpSearch",
                                           "bRowDownSearch",       "cbSortSearch",
                                           "cbSortAscDesc",        "cbGridsSearch",
                                           "bOKSearch"};
    QTest::newRow("Save Record") << 3
                                 << QStringList{"lbControlSaveRecord1", "bAddCtrlSaveRecord",
                                                "bDeleteCtrlSaveRecord", "lbControlSaveRecord2",
                                                "cbGeneralTableSaveRecord", "bOKSaveRecord"};
}

// An action chosen with the arrow keys: the keyboard goes to the page's first control, drawn
// with its focus frame, and Tab walks the page's controls in reading order before its OK.
void tst_ButtonAction::keyboardPathThroughAPage()
{
    QFETCH(int, action);
    QFETCH(QStringList, tabOrder);
    ActionProject p;
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Focus is given with a mouse reason and the keyboard-focus flag is cleared, so the focus
        // frame checked below must come from the keyboard choice made inside the dialog.
        d.cbButtonAction->setFocus(Qt::MouseFocusReason);
        d.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QCOMPARE(d.cbButtonAction->currentIndex(), 0);
        // The list opened with its key, walked down and taken with Enter.
        QTest::keyClick(d.cbButtonAction, Qt::Key_F4);
        QAbstractItemView *list = d.cbButtonAction->view();
        QTRY_VERIFY(list->isVisible());
        for (int i = 0; i < action; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(d.cbButtonAction->currentIndex(), action);
        QWidget *first = d.findChild<QWidget *>(tabOrder.first());
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(first->hasFocus());
        // initFrom copies the widget's focus state and the window's keyboard-focus flag into the
        // option, the same state a style paints from.
        QStyleOption shown;
        shown.initFrom(first);
        QVERIFY(shown.state & QStyle::State_HasFocus);
        QVERIFY(shown.state & QStyle::State_KeyboardFocusChange);
        QStringList walked{QApplication::focusWidget()->objectName()};
        // At most tabOrder.size() + 2 names are collected, so a Tab loop that never reaches the OK
        // still ends, and the compare then fails.
        while (walked.size() < tabOrder.size() + 2) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget()->objectName());
            if (walked.last() == tabOrder.last())
                break;
        }
        QCOMPARE(walked, tabOrder);
    });
}

// The class with Q_OBJECT is declared in this source, so its generated moc file is included right
// after.
CORVINA_TEST(tst_ButtonAction)
#include "tst_buttonAction.moc"

// Whatever page was shown before, the dialog stands in the middle of the screen's free area,
// wholly on it, and no smaller than its texts need; the page's lists and its OK can be reached.
// CTest runs this on a desktop screen and on a small one as well.
void tst_ButtonAction::everyPageCentredOnScreen()
{
    // Every page is shown once in combo order, then Search, page 2, Search and page 0 again, so
    // pages that come after the large Search page are checked too.
    ActionProject p;
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        const QRect area = d.screen()->availableGeometry();
        // Search last, as it is the largest, then back to a small page.
        QList<int> order;
        for (int i = 0; i < d.cbButtonAction->count(); ++i)
            order.append(i);
        order << 1 << 2 << 1 << 0;
        for (const int index : order) {
            const QString action = d.cbButtonAction->itemText(index);
            choose(d.cbButtonAction, action);
            // frameGeometry includes the window frame, so the whole window must fit the screen's
            // available area, with its centre within 1 pixel of the area's centre.
            const QRect frame = d.frameGeometry();
            const QString where = QStringLiteral("%1: %2,%3 %4x%5 on %6x%7")
                                      .arg(action).arg(frame.x()).arg(frame.y())
                                      .arg(frame.width()).arg(frame.height())
                                      .arg(area.width()).arg(area.height());
            QVERIFY2(area.contains(frame), qPrintable(where));
            QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1
                         && qAbs(frame.center().y() - area.center().y()) <= 1,
                     qPrintable(where));
            // The top layout's minimum size is the smallest size at which every text fits.
            const QSize needed = d.layout()->totalMinimumSize();
            QVERIFY2(d.width() >= needed.width() && d.height() >= needed.height(),
                     qPrintable(where + QStringLiteral(" needs %1x%2")
                                            .arg(needed.width()).arg(needed.height())));
            QList<QWidget *> reached;
            // The page's OK must be visible, on screen and inside the dialog; on the Search page,
            // so must its grid combo, result rows and field tree.
            if (QPushButton *ok = d.VisibleOK())
                reached << ok;
            if (index == 1)
                reached << d.cbGridsSearch << d.vlstFieldsSearch << d.treeFieldsSearch;
            for (QWidget *widget : reached) {
                const QRect shown(widget->mapToGlobal(QPoint(0, 0)), widget->size());
                QVERIFY2(widget->isVisible() && area.contains(shown)
                             && d.rect().contains(QRect(widget->mapTo(&d, QPoint(0, 0)),
                                                        widget->size())),
                         qPrintable(where + QLatin1Char(' ') + widget->objectName()));
            }
        }
    });
}

// The controls to choose from are listed in alphabetical order whatever their letter case, as
// the user reads them, also after one was taken back.
void tst_ButtonAction::controlListsSortWithoutCase()
{
    // These controls are named with capitals, unlike the edits and grids.
    ActionProject p;
    p.place<TdbImageDataBase>("tbDBImage", QPoint(400, 96))
        ->setObjectName(QStringLiteral("DBImage1"));
    p.place<TdbDateTimePicker>("tbDateTimePicker", QPoint(400, 200))
        ->setObjectName(QStringLiteral("DateTimePicker1"));
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        // Sorted without letter case, "DateTimePicker1" comes before "DBImage1" because a comes
        // before b. A case-sensitive sort would put "DBImage1" first, since 'B' sorts before 'a'.
        const QStringList sorted{"DateTimePicker1", "DBImage1", "edBorn", "edName",
                                 "grdOrders",       "grdPeople"};
        // Both available lists are sorted already when the dialog opens, before any action is
        // chosen.
        for (QListWidget *list : {d.lbControlSearch1, d.lbControlSaveRecord1})
            QCOMPARE(itemsOf(list), sorted);
        choose(d.cbButtonAction, d.cbButtonAction->itemText(1));
        doubleClickItem(d.lbControlSearch1, QStringLiteral("DateTimePicker1"));
        doubleClickItem(d.lbControlSearch1, QStringLiteral("edBorn"));
        QCOMPARE(itemsOf(d.lbControlSearch2), (QStringList{"DateTimePicker1", "edBorn"}));
        doubleClickItem(d.lbControlSearch2, QStringLiteral("DateTimePicker1"));
        // DateTimePicker1 goes back into its sorted place; mid(0, 2) + mid(3) is the sorted list
        // without edBorn, which is still chosen.
        QCOMPARE(itemsOf(d.lbControlSearch1), sorted.mid(0, 2) + sorted.mid(3));
    });
}

// Every action of the registry, in the enum's order: its stored name, its inspector name and
// its editor item in both languages, and the page its item shows with that page's OK. An
// action added without its texts, its item or its page fails here.
void tst_ButtonAction::everyActionHasItsRow()
{
    // name and item are the English inspector and combo texts, the Russian pair follows, and page
    // is the object name of the frame the item shows, null for No Action.
    struct Expected {
        const char *name;
        const char *item;
        const char *russianName;
        const char *russianItem;
        const char *page;
    };
    const QHash<QString, Expected> expected{
        {"adbNone", {"No action", "No Action", "Нет", "Нет действия", nullptr}},
        {"adbSearch", {"SEARCH", "Search", "ПОИСК", "Поиск", "pnSearch"}},
        {"adbNewRecord",
         {"NEW RECORD", "New Record", "НОВАЯ ЗАПИСЬ", "Новая запись", "pnNewRecord"}},
        {"adbSaveRecord", {"SAVE RECORD", "Save Record", "СОХРАНИТЬ ЗАПИСЬ", "Сохранить запись",
                           "pnSaveRecord"}},
        {"adbShowRecord", {"SHOW RECORD", "Show Record", "ПОКАЗАТЬ ЗАПИСЬ", "Показать запись",
                           "pnShowRecord"}},
        {"adbDelete", {"DELETE RECORD", "Delete Record", "УДАЛИТЬ ЗАПИСЬ", "Удалить запись",
                       "pnDelete"}},
        {"adbSQL", {"SQL QUERY", "SQL query", "SQL ЗАПРОС", "SQL запрос", "pnSQL"}},
        {"adbReport", {"REPORT", "Report", "ОТЧЕТ", "Отчет", "pnReport"}},
        {"adbShowForm",
         {"SHOW FORM", "Show Form", "ПОКАЗАТЬ ФОРМУ", "Показать форму", "pnShowForm"}},
        {"adbCloseForm",
         {"CLOSE FORM", "Close Form", "ЗАКРЫТЬ ФОРМУ", "Закрыть форму", "pnCloseForm"}},
        {"adbGridToExcel", {"EXPORT TO EXCEL", "Open in Excel", "ОТКРЫТЬ В EXCEL",
                            "Открыть в Excel", "pnToExcel"}},
    };
    // The registry must have exactly one entry per key of expected, and the loop checks every
    // entry's key.
    const QList<formats::TButtonAction> &actions = formats::ButtonActions();
    QCOMPARE(actions.size(), expected.size());
    // Two text sets are filled apart from the locale, so both languages are checked whatever
    // language the tests run in.
    designer::TLang english;
    designer::TLang russian;
    designer::SetEnglishTexts(english);
    designer::SetRussianTexts(russian);
    // The locale decides which language the dialog and ActionTypeToString show.
    const bool inRussian = designer::IsRussianSpeakingLocale();
    const auto text = [](const char *shown) { return QString::fromUtf8(shown); };

    ActionProject p;
    TdbButton *b = p.button();
    p.edit(b, [&](TfrmButtonAction &d) {
        QCOMPARE(d.cbButtonAction->count(), actions.size());
        // maxVisibleItems equals the number of actions, so the popup lists every action without
        // scrolling.
        QCOMPARE(d.cbButtonAction->maxVisibleItems(), actions.size());
        QSet<QFrame *> shownPages;
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const formats::TButtonAction &action = actions.at(i);
            const QString stored = QString::fromLatin1(action.storedName);
            QVERIFY2(expected.contains(stored), qPrintable(stored));
            const Expected &want = expected.value(stored);
            // The row's place is the action's value, which "forms.xml" names by its name.
            QCOMPARE(int(action.action), int(i));
            // FindButtonAction returns the registry's own entry, compared by address, and
            // writeEnum and readEnum turn the value into its stored name and back.
            QCOMPARE(formats::FindButtonAction(action.action), &action);
            QCOMPARE(formats::writeEnum(action.action), stored);
            QCOMPARE(formats::readEnum<TActionDbType>(stored), std::optional(action.action));
            // The texts' keys name texts of both languages.
            const auto key = [](const char *k) { return QLatin1String(k); };
            QCOMPARE(designer::LangText(english, key(action.nameKey)), text(want.name));
            QCOMPARE(designer::LangText(english, key(action.itemKey)), text(want.item));
            QCOMPARE(designer::LangText(russian, key(action.nameKey)), text(want.russianName));
            QCOMPARE(designer::LangText(russian, key(action.itemKey)), text(want.russianItem));
            QCOMPARE(ActionTypeToString(action.action),
                     text(inRussian ? want.russianName : want.name));
            // The editor's item, and the one page it shows with that page's OK as the default.
            const QString item = text(inRussian ? want.russianItem : want.item);
            QCOMPARE(d.cbButtonAction->itemText(int(i)), item);
            // Choosing the item must select row i and show exactly its one page, or none for No
            // Action.
            choose(d.cbButtonAction, item);
            QCOMPARE(d.cbButtonAction->currentIndex(), int(i));
            QStringList visible;
            for (QFrame *page : d.Pages()) {
                if (page->isVisible())
                    visible.append(page->objectName());
            }
            QCOMPARE(visible, want.page ? QStringList{text(want.page)} : QStringList());
            QPushButton *ok = d.VisibleOK();
            // Only No Action lacks an OK; for every other action the OK sits in its page, is the
            // default button, and the focus is inside that page.
            QCOMPARE(ok != nullptr, want.page != nullptr);
            if (!ok)
                continue;
            QFrame *page = d.findChild<QFrame *>(text(want.page));
            QVERIFY(page->isAncestorOf(ok));
            QVERIFY(ok->isVisible() && ok->isDefault());
            QVERIFY(page->isAncestorOf(d.focusWidget()));
            shownPages.insert(page);
        }
        // Every page the dialog has is shown by an action.
        QCOMPARE(shownPages.size(), d.Pages().size());
        for (QFrame *frame : d.findChildren<QFrame *>(QRegularExpression("^pn"),
                                                      Qt::FindDirectChildrenOnly))
            QVERIFY2(shownPages.contains(frame), qPrintable(frame->objectName()));
    });
}
