#include "DesignerFixture.h"
#include "InspectorInput.h"
#include "QueryEditorInput.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/inspector/uInspector.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using designer::Lang;

namespace {

// Country is City's parent; Street and Shop link to City; Other stands alone. City has a
// counter and a calculated field.
const QByteArray tablesFile = "[Country]\r\nisdictionary=1\r\n-name=TEXT\r\n"
                              "[City]\r\nisdictionary=0\r\n-name=TEXT\r\n_size=INTEGER\r\n"
                              ">id_Country=Country\r\n*record_count=1\r\n%label=name || '!'\r\n"
                              "[Street]\r\nisdictionary=0\r\n-name=TEXT\r\n+id_City=City\r\n"
                              "[Other]\r\nisdictionary=0\r\n_x=TEXT\r\n"
                              "[Shop]\r\nisdictionary=0\r\n_title=TEXT\r\n^id_City=City\r\n";

// A project with the tables above and a grid on its first form, shown in the inspector.
struct GridPage : FormPage {
    TfrmGridAutoQuery &dialog = *f.windows->gridAutoQuery;
    TdbStringGrid *dbGrid = nullptr;
    GridPage()
    {
        writeBytes(f.path("tables.ini"), tablesFile);
        LoadTablesIni(f.path("tables.ini"), m->TableEditor(), m);
        dbGrid = place<TdbStringGrid>("tbStringGrid", QPoint(16, 16));
    }
    // Opens the editor with the button of the grid's "Settings" row and drives it while it
    // runs; what `drive` leaves open is closed with the window's close button.
    void edit(const std::function<void(TfrmGridAutoQuery *)> &drive)
    {
        bool driven = false;
        whenModal<TfrmGridAutoQuery>([&](TfrmGridAutoQuery *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            driven = true;
            drive(d);
        });
        pressEditButton(grid, QStringLiteral("Settings"));
        QVERIFY(driven);
        QVERIFY(!dialog.isVisible());
    }
};

void clickOK(TfrmGridAutoQuery *d) { QTest::mouseClick(d->bOK, Qt::LeftButton); }

} // namespace

class tst_GridAutoQuery : public QObject {
    Q_OBJECT
private slots:
    void treeOffersTheTableAndItsChildren_data();
    void treeOffersTheTableAndItsChildren();
    void storedListsOpenAsRows_data();
    void storedListsOpenAsRows();
    void rowsAddedTitledAndWritten();
    void staleTableOpensWithoutTable();
    void checksBeforeWriting();
    void sortChoice_data();
    void sortChoice();
    void rowsMoveAndTheSortStays();
    void autoExecuteWrittenOnEveryOK_data();
    void autoExecuteWrittenOnEveryOK();
};

void tst_GridAutoQuery::treeOffersTheTableAndItsChildren_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("tree");
    const QString city = QStringLiteral("City:name,size,label,record_count");
    QTest::newRow("with children, not its parent")
        << "City" << QStringList{city, "Street:name", "Shop:title"};
    QTest::newRow("a parent offers its child") << "Country" << QStringList{"Country:name", city};
    QTest::newRow("alone") << "Other" << QStringList{"Other:x"};
    QTest::newRow("a child") << "Street" << QStringList{"Street:name"};
}

void tst_GridAutoQuery::treeOffersTheTableAndItsChildren()
{
    QFETCH(QString, table);
    QFETCH(QStringList, tree);
    GridPage p;
    p.edit([&](TfrmGridAutoQuery *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Set up auto query"));
        QCOMPARE(itemsOf(d->cbGeneralTable),
                 (QStringList{"Country", "City", "Street", "Other", "Shop"}));
        QCOMPARE(d->cbGeneralTable->currentIndex(), -1);
        QCOMPARE(d->treeFields->topLevelItemCount(), 0);
        choose(d->cbGeneralTable, table);
        QCOMPARE(treeOf(d->treeFields), tree);
    });
}

// Stored lists: one row per field item, titled by the name item of the same place.
void tst_GridAutoQuery::storedListsOpenAsRows_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("writtenNames");
    const QString three = QStringLiteral("City.name,City.size,Street.name");
    QTest::newRow("two titles for three fields")
        << three << "A,B" << QStringList{"City.name=A", "City.size=B", "Street.name="} << "A,B,";
    QTest::newRow("five titles for three fields")
        << three << "A,B,C,D,E" << QStringList{"City.name=A", "City.size=B", "Street.name=C"}
        << "A,B,C";
    QTest::newRow("no titles") << three << ""
                               << QStringList{"City.name=", "City.size=", "Street.name="} << ",,";
    // A field of any table, or one no longer there, is kept as it was stored.
    QTest::newRow("other tables' fields")
        << "Country.name,Gone.field" << "P,Q" << QStringList{"Country.name=P", "Gone.field=Q"}
        << "P,Q";
}

void tst_GridAutoQuery::storedListsOpenAsRows()
{
    QFETCH(QString, fields);
    QFETCH(QString, names);
    QFETCH(QStringList, rows);
    QFETCH(QString, writtenNames);
    GridPage p;
    p.dbGrid->dbGeneralTable = QStringLiteral("city");
    p.dbGrid->dbListFields = fields;
    p.dbGrid->dbListFieldsNames = names;
    p.edit([&](TfrmGridAutoQuery *d) {
        // The stored table is found whatever its letter case.
        QCOMPARE(d->cbGeneralTable->currentText(), QStringLiteral("City"));
        QCOMPARE(rowsOf(d->vlstFields), rows);
        clickOK(d);
    });
    QCOMPARE(p.dbGrid->dbGeneralTable, QStringLiteral("City"));
    QCOMPARE(p.dbGrid->dbListFields, fields);
    QCOMPARE(p.dbGrid->dbListFieldsNames, writtenNames);
}

// Rows come from the tree by double click, the add button or Enter, titles are typed in place,
// and the written lists hold one item per row.
void tst_GridAutoQuery::rowsAddedTitledAndWritten()
{
    GridPage p;
    p.edit([&](TfrmGridAutoQuery *d) {
        choose(d->cbGeneralTable, QStringLiteral("City"));
        doubleClickField(d->treeFields, QStringLiteral("City"), QStringLiteral("name"));
        clickField(d->treeFields, QStringLiteral("Street"), QStringLiteral("name"));
        click(d->bAddField);
        clickField(d->treeFields, QStringLiteral("City"), QStringLiteral("record_count"));
        QTest::keyClick(d->treeFields, Qt::Key_Return);
        // A table node adds nothing.
        d->treeFields->setCurrentItem(d->treeFields->topLevelItem(0));
        QTest::mouseClick(d->bAddField, Qt::LeftButton);
        QCOMPARE(rowsOf(d->vlstFields),
                 (QStringList{"City.name=", "Street.name=", "City.record_count="}));
        typeTitle(d->vlstFields, 0, QStringLiteral("Town"));
        typeTitle(d->vlstFields, 1, QStringLiteral("Street"));
        // The current row goes with the remove button; a title's text is kept until then.
        clickKey(d->vlstFields, 1);
        QTest::mouseClick(d->bDeleteField, Qt::LeftButton);
        QCOMPARE(rowsOf(d->vlstFields), (QStringList{"City.name=Town", "City.record_count="}));
        clickOK(d);
    });
    QCOMPARE(p.dbGrid->dbListFields, QStringLiteral("City.name,City.record_count"));
    QCOMPARE(p.dbGrid->dbListFieldsNames, QStringLiteral("Town,"));
    QCOMPARE(p.dbGrid->dbSortField, QString());
    QVERIFY(p.dbGrid->dbSortAsc);
    QCOMPARE(p.grid->Value("Settings"), QStringLiteral("[") + Lang.Settings + "]");
}

// A table that is gone: no table chosen, no tree, the stored rows; OK is refused; choosing a
// table empties the rows.
void tst_GridAutoQuery::staleTableOpensWithoutTable()
{
    GridPage p;
    p.dbGrid->dbGeneralTable = QStringLiteral("Gone");
    p.dbGrid->dbListFields = QStringLiteral("Gone.a,Gone.b");
    p.edit([&](TfrmGridAutoQuery *d) {
        QCOMPARE(d->cbGeneralTable->currentIndex(), -1);
        QCOMPARE(d->treeFields->topLevelItemCount(), 0);
        QCOMPARE(rowsOf(d->vlstFields), (QStringList{"Gone.a=", "Gone.b="}));
        clickOK(d);
        QCOMPARE(p.f.host.messageTexts(), QStringList{Lang.No_table_is_selected_for_search});
        QVERIFY(d->isVisible());
        choose(d->cbGeneralTable, QStringLiteral("Other"));
        QCOMPARE(d->vlstFields->rowCount(), 0);
        QCOMPARE(itemsOf(d->cbSortSearch), QStringList{Lang.No});
    });
    QCOMPARE(p.dbGrid->dbGeneralTable, QStringLiteral("Gone"));
    QCOMPARE(p.dbGrid->dbListFields, QStringLiteral("Gone.a,Gone.b"));
}

// The checks in their order, each leaving the dialog open as it was; the close button and Esc
// write nothing.
void tst_GridAutoQuery::checksBeforeWriting()
{
    GridPage p;
    p.edit([&](TfrmGridAutoQuery *d) {
        QCOMPARE(d->vlstFields->rowCount(), 0);
        QTest::mouseClick(d->chbAutoExec, Qt::LeftButton);
        clickOK(d);
        choose(d->cbGeneralTable, QStringLiteral("Street"));
        clickOK(d);
        QVERIFY(d->isVisible());
        QVERIFY(d->chbAutoExec->isChecked());
        doubleClickField(d->treeFields, QStringLiteral("Street"), QStringLiteral("name"));
        typeTitle(d->vlstFields, 0, QStringLiteral("Name"));
    });
    const platform::MessageRequest &first = p.f.host.messages.first();
    QCOMPARE(first.caption, Lang.Error);
    QCOMPARE(first.icon, platform::Icon::Information);
    QCOMPARE(first.owner, &p.dialog);
    QCOMPARE(p.f.host.messageTexts(), (QStringList{Lang.No_table_is_selected_for_search,
                                                   Lang.You_did_not_select_table_field_for_result}));
    QVERIFY(!p.dbGrid->dbAutoExecute);
    QCOMPARE(p.dbGrid->dbGeneralTable, QString());
    QCOMPARE(p.dbGrid->dbListFields, QString());
    QCOMPARE(p.dbGrid->dbListFieldsNames, QString());

    // Esc writes nothing either.
    p.edit([&](TfrmGridAutoQuery *d) {
        choose(d->cbGeneralTable, QStringLiteral("Street"));
        doubleClickField(d->treeFields, QStringLiteral("Street"), QStringLiteral("name"));
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(p.dbGrid->dbGeneralTable, QString());
    QCOMPARE(p.dbGrid->dbListFields, QString());
}

// The sort items are the rows but calculated fields; the counter's column is one. A stored sort
// field that is not among them opens as "No" and is written empty.
void tst_GridAutoQuery::sortChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    QTest::newRow("a row's field") << "City.size" << false << "City.size" << "City.size";
    QTest::newRow("letter case") << "city.SIZE" << true << "City.size" << "City.size";
    QTest::newRow("the counter") << "City.record_count" << true << "City.record_count"
                                 << "City.record_count";
    QTest::newRow("calculated") << "City.label" << true << "No" << "";
    QTest::newRow("not a row") << "Street.name" << false << "No" << "";
}

void tst_GridAutoQuery::sortChoice()
{
    QFETCH(QString, stored);
    QFETCH(bool, ascending);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    GridPage p;
    p.dbGrid->dbGeneralTable = QStringLiteral("City");
    p.dbGrid->dbListFields = QStringLiteral("City.name,City.size,City.label,City.record_count");
    p.dbGrid->dbSortField = stored;
    p.dbGrid->dbSortAsc = ascending;
    p.edit([&](TfrmGridAutoQuery *d) {
        QCOMPARE(itemsOf(d->cbSortSearch),
                 (QStringList{"No", "City.name", "City.size", "City.record_count"}));
        QCOMPARE(d->cbSortSearch->currentText(), shown);
        QCOMPARE(d->cbSortAscDesc->currentText(),
                 QString::fromLatin1(ascending ? "Ascending" : "Descending"));
        clickOK(d);
    });
    QCOMPARE(p.dbGrid->dbSortField, written);
    QCOMPARE(p.dbGrid->dbSortAsc, ascending);
}

// Moving rows (buttons, keys, a drag) keeps the sort choice; adding or removing a row resets
// it to "No".
void tst_GridAutoQuery::rowsMoveAndTheSortStays()
{
    GridPage p;
    p.dbGrid->dbGeneralTable = QStringLiteral("City");
    p.dbGrid->dbListFields = QStringLiteral("City.name,City.size,City.record_count");
    p.dbGrid->dbListFieldsNames = QStringLiteral("N,S,C");
    p.dbGrid->dbSortField = QStringLiteral("City.size");
    p.edit([&](TfrmGridAutoQuery *d) {
        TResultFieldList *list = d->vlstFields;
        clickKey(list, 0);
        QTest::mouseClick(d->bRowDownSearch, Qt::LeftButton);
        QCOMPARE(rowsOf(list), (QStringList{"City.size=S", "City.name=N", "City.record_count=C"}));
        QCOMPARE(list->currentRow(), 1);
        QTest::mouseClick(d->bRowUpSearch, Qt::LeftButton);
        QCOMPARE(list->currentRow(), 0);
        // The first row goes no higher, the last no lower.
        QTest::mouseClick(d->bRowUpSearch, Qt::LeftButton);
        QCOMPARE(rowsOf(list), (QStringList{"City.name=N", "City.size=S", "City.record_count=C"}));
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(rowsOf(list), (QStringList{"City.size=S", "City.record_count=C", "City.name=N"}));
        // A row dragged by its key to the top.
        const QPoint from = cellCentre(list, 2, 0), to = cellCentre(list, 0, 0);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(list->viewport(), (from + to) / 2);
        QTest::mouseMove(list->viewport(), to);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(rowsOf(list), (QStringList{"City.name=N", "City.size=S", "City.record_count=C"}));
        QCOMPARE(d->cbSortSearch->currentText(), QStringLiteral("City.size"));
        clickOK(d);
    });
    QCOMPARE(p.dbGrid->dbSortField, QStringLiteral("City.size"));
    QCOMPARE(p.dbGrid->dbListFields, QStringLiteral("City.name,City.size,City.record_count"));

    p.edit([&](TfrmGridAutoQuery *d) {
        QCOMPARE(d->cbSortSearch->currentText(), QStringLiteral("City.size"));
        doubleClickField(d->treeFields, QStringLiteral("Shop"), QStringLiteral("title"));
        QCOMPARE(d->cbSortSearch->currentIndex(), 0);
        QCOMPARE(itemsOf(d->cbSortSearch).last(), QStringLiteral("Shop.title"));
        choose(d->cbSortSearch, QStringLiteral("City.record_count"));
        clickKey(d->vlstFields, 0);
        QTest::keyClick(d->vlstFields, Qt::Key_Delete);
        QCOMPARE(d->vlstFields->rowCount(), 3);
        QCOMPARE(d->cbSortSearch->currentIndex(), 0);
        clickOK(d);
    });
    QCOMPARE(p.dbGrid->dbListFields, QStringLiteral("City.size,City.record_count,Shop.title"));
    QCOMPARE(p.dbGrid->dbListFieldsNames, QStringLiteral("S,C,"));
    QCOMPARE(p.dbGrid->dbSortField, QString());
}

// The check box shows the grid's value and is written on every OK, touched or not, whatever an
// earlier opening left in it.
void tst_GridAutoQuery::autoExecuteWrittenOnEveryOK_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("after");
    QTest::newRow("off, untouched") << false << false << false;
    QTest::newRow("on, untouched") << true << false << true;
    QTest::newRow("off, clicked") << false << true << true;
    QTest::newRow("on, clicked") << true << true << false;
}

void tst_GridAutoQuery::autoExecuteWrittenOnEveryOK()
{
    QFETCH(bool, before);
    QFETCH(bool, click);
    QFETCH(bool, after);
    GridPage p;
    p.dbGrid->dbGeneralTable = QStringLiteral("Other");
    p.dbGrid->dbListFields = QStringLiteral("Other.x");
    // An opening of another grid leaves the opposite state behind.
    p.dialog.chbAutoExec->setChecked(!before);
    p.dbGrid->dbAutoExecute = before;
    p.edit([&](TfrmGridAutoQuery *d) {
        QCOMPARE(d->chbAutoExec->isChecked(), before);
        if (click)
            QTest::mouseClick(d->chbAutoExec, Qt::LeftButton);
        clickOK(d);
    });
    QCOMPARE(p.dbGrid->dbAutoExecute, after);
    QVERIFY(!ProjectInfo.IsSaved);
}

CORVINA_TEST(tst_GridAutoQuery)
#include "tst_gridAutoQuery.moc"
