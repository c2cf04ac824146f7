/*
 * Tests the search grid TdbStringGridEx against one runtime and database shared by the whole test
 * case. initTestCase writes a table model of orders and related tables, starts the runtime and
 * inserts the rows the expectations rest on. init gives each test a fresh TRunForm, where addGrid
 * and addControl place a grid and filter controls, registered in its Components so dbListControls
 * finds them. search points a grid at orders and runs dbExecute. Tests read dbListId, Cells,
 * RowCount, host messages and the clipboard. A test that adds rows deletes them again, and
 * TGridRows is also tested directly.
 */
#include "RuntimeFixture.h"

#include "formats/IniFile.h"
#include "formats/TableModel.h"

#include "platform/Error.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbSchema.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>

namespace {

// Table model in the runtime's ini form: a section per table with its isdictionary flag, '_' lines
// declaring typed fields, '>' lines linking an id column to another table, record_count marked
// with '*' for the counter control, and total declared with '%' as qty*2, so an order of qty 5
// shows total 10.
const QByteArray tablesIni =
    "[customers]\r\nisdictionary=0\r\n_name=TEXT\r\n"
    "[suppliers]\r\nisdictionary=0\r\n_name=TEXT\r\n"
    "[cities]\r\nisdictionary=1\r\n_title=TEXT\r\n"
    "[orders]\r\nisdictionary=0\r\n_name=TEXT\r\n_qty=INTEGER\r\n_paid=BOOLEAN\r\n"
    "_made=DATETIME\r\n_due=DATE\r\n>id_customers=customers\r\n>id_cities=cities\r\n"
    "*record_count=1\r\n%total=qty*2\r\n"
    // A shop's street lies in an area: the area can only be joined after the street.
    "[areas]\r\nisdictionary=0\r\n_title=TEXT\r\n"
    "[streets]\r\nisdictionary=0\r\n_name=TEXT\r\n>id_areas=areas\r\n"
    "[shops]\r\nisdictionary=0\r\n_name=TEXT\r\n>id_streets=streets\r\n";

// Non-Latin text is stored upper-cased, as the runtime stores it.
const char *const rows[] = {
    "INSERT INTO customers (id, name) VALUES (7, 'Seven'), (8, 'Eight')",
    "INSERT INTO cities (id, title) VALUES (1, 'Paris'), (2, 'МОСКВА')",
    "INSERT INTO areas (id, title) VALUES (1, 'North')",
    "INSERT INTO streets (id, name, id_areas) VALUES (1, 'High Street', 1)",
    "INSERT INTO shops (id, name, id_streets) VALUES (1, 'Corner shop', 1)",
    "INSERT INTO orders (id, name, qty, paid, made, due, id_customers, id_cities, record_count) "
    "VALUES (1, 'AB', 5, 1, '2024-03-05 00:00:00.000', '2024-03-05 00:00:00.000', 7, 1, 1),"
    " (2, 'xaBy', 10, 0, '2024-03-05 18:30:00.000', '2024-03-06 00:00:00.000', 7, 2, 2),"
    " (3, 'ПРИВЕТ МИР', 15, NULL, '2024-03-06 00:00:00.000', NULL, 8, NULL, 3),"
    " (4, 'say \"hi\"', 20, 1, '2024-03-04 23:59:59.000', '2024-03-05 00:00:00.000', 8, 1, 4),"
    " (5, 'id', 25, 0, NULL, NULL, NULL, NULL, 5),"
    " (6, 'name', 30, 1, '2024-03-07 12:00:00.000', NULL, NULL, NULL, 6)",
};

// The ids a search returns when its controls add no condition, in id order.
const QStringList allOrders = {"1", "2", "3", "4", "5", "6"};

// Split "table.field": "orders.name" gives "orders" and "name"; fieldOf keeps everything after the
// first dot.
QString tableOf(const QString &item) { return item.section(QLatin1Char('.'), 0, 0); }
QString fieldOf(const QString &item) { return item.section(QLatin1Char('.'), 1); }

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

} // namespace

class tst_Grid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void searchByControl_data();
    void searchByControl();
    void controlsCombineAndNonNumberGoesOn();
    void cellsShownByStoredType();
    void storedValueShownAsText_data();
    void storedValueShownAsText();
    void detailGrid_data();
    void detailGrid();
    void databaseErrorLeavesGridCleared_data();
    void databaseErrorLeavesGridCleared();
    void sqlTakesMainTable_data();
    void sqlTakesMainTable();
    void sqlFill();
    void rowsKeepEveryWidthOfText();
    void itemId();
    void clearAndColumnNames();
    void popupMenuItems();
    void copyKeys_data();
    void copyKeys();
    void ctrlPressCopiesCell();
    void openRecordClicksShowRecordButtons();
    void findNext();
    void dictionaryFlagEditedWhileRunning();

private:
    // The default name grid1 is the one the show-record buttons target in
    // openRecordClicksShowRecordButtons.
    TdbStringGridEx *addGrid(const QString &name = QStringLiteral("grid1"));
    // Builds one control of the given kind bound to item and set to value, registers it in the
    // form and returns it; every kind but grid is named c1.
    QObject *addControl(const QString &kind, const QString &item, const QString &filter,
                        const QString &value);
    // Runs a search on orders the way a search button does.
    void search(TdbStringGridEx *grid, const QString &fields, const QString &titles,
                const QString &controls);
    // Shows the form and gives the grid the keyboard focus.
    void showAndFocus(TdbStringGridEx *grid);

    std::unique_ptr<RuntimeFixture> m_fixture;
    // m_fixture and m_main live for the whole test case; m_form is replaced for each test.
    TfrmMainCorvinaRun *m_main = nullptr;
    std::unique_ptr<TRunForm> m_form;
};

void tst_Grid::initTestCase()
{
    m_fixture = std::make_unique<RuntimeFixture>();
    // A QVERIFY failure in initTestCase stops the whole test case, as every test depends on this
    // database.
    m_fixture->writeFile(QStringLiteral("tables.ini"), tablesIni);
    m_main = &m_fixture->start();
    QVERIFY(m_fixture->host.messages.isEmpty());
    // The rows go in through the same connection the grids use.
    for (const char *statement : rows)
        m_main->SQLConnection.Execute(QString::fromUtf8(statement));
}

void tst_Grid::cleanupTestCase() { m_fixture.reset(); }

void tst_Grid::init()
{
    // Parented to the main window but owned by m_form, so cleanup destroys it and its controls
    // before the next test; the host's messages are cleared so each test counts only its own.
    m_form = std::make_unique<TRunForm>(m_main);
    m_form->setObjectName(QStringLiteral("frmSearch"));
    m_form->resize(600, 400);
    m_fixture->host.messages.clear();
}

void tst_Grid::cleanup() { m_form.reset(); }

TdbStringGridEx *tst_Grid::addGrid(const QString &name)
{
    // The grid uses the main window's connection and is registered in Components, where search
    // buttons and other grids look it up by name.
    auto *grid = new TdbStringGridEx(m_form.get());
    grid->setObjectName(name);
    grid->setGeometry(0, 0, 580, 300);
    grid->setDbSQLConnection(&m_main->SQLConnection);
    m_form->Components.Add(grid);
    return grid;
}

QObject *tst_Grid::addControl(const QString &kind, const QString &item, const QString &filter,
                              const QString &value)
{
    QObject *control = nullptr;
    // Each branch sets dbTable and dbField from item; only edits, pickers and calendars take a
    // filter.
    if (kind == QLatin1String("edit")) {
        auto *edit = new TdbEdit(m_form.get());
        edit->dbTable = tableOf(item);
        edit->dbField = fieldOf(item);
        edit->dbFilter = filter;
        edit->setText(value);
        control = edit;
    } else if (kind == QLatin1String("memo")) {
        auto *memo = new TdbMemo(m_form.get());
        memo->dbTable = tableOf(item);
        memo->dbField = fieldOf(item);
        memo->setText(value);
        control = memo;
    } else if (kind == QLatin1String("check")) {
        // Tri-state so the grayed state is reachable: "1" checks, "0" unchecks and any other value
        // grays, which the data rows use for no condition.
        auto *check = new TdbCheckBox(m_form.get());
        check->dbTable = tableOf(item);
        check->dbField = fieldOf(item);
        check->setTristate(true);
        check->setState(value == QLatin1String("1")   ? TCheckBoxState::cbChecked
                        : value == QLatin1String("0") ? TCheckBoxState::cbUnchecked
                                                      : TCheckBoxState::cbGrayed);
        control = check;
    } else if (kind == QLatin1String("picker") || kind == QLatin1String("timepicker")) {
        auto *picker = new TdbDateTimePicker(m_form.get());
        picker->dbTable = tableOf(item);
        picker->dbField = fieldOf(item);
        picker->dbFilter = filter;
        if (kind == QLatin1String("timepicker"))
            picker->setKind(TDateTimeKind::dtkTime);
        // The time of day on a date picker plays no part.
        picker->setDbStringDateTime(value.isEmpty() ? QStringLiteral("2024-03-05 15:00:00.000")
                                                    : value + QStringLiteral(" 15:00:00.000"));
        // An empty value leaves the picker unchecked with a placeholder date, so it adds no
        // condition.
        picker->setChecked(!value.isEmpty());
        control = picker;
    } else if (kind == QLatin1String("calendar")) {
        auto *calendar = new TdbMonthCalendar(m_form.get());
        calendar->dbTable = tableOf(item);
        calendar->dbField = fieldOf(item);
        calendar->dbFilter = filter;
        // The calendar is set to midnight of the given day.
        calendar->setDbStringDateTime(value + QStringLiteral(" 00:00:00.000"));
        control = calendar;
    } else if (kind == QLatin1String("combo")) {
        auto *combo = new TdbComboBox(m_form.get());
        combo->dbTable = tableOf(item);
        combo->dbField = fieldOf(item);
        // Entries for customers 7 and 8; index -1 leaves nothing chosen unless value picks an id.
        combo->AddRecord(7, QStringLiteral("Seven"));
        combo->AddRecord(8, QStringLiteral("Eight"));
        combo->setCurrentIndex(-1);
        if (!value.isEmpty())
            combo->setDbItemID(value.toInt());
        control = combo;
    } else if (kind == QLatin1String("count")) {
        auto *count = new TdbEditCount(m_form.get());
        count->dbTable = tableOf(item);
        count->setText(value);
        control = count;
    } else if (kind == QLatin1String("grid")) {
        // The grid kind is a second, executed grid listing the item's table; value selects that id
        // or clears the current row. It returns early, so it keeps the name other instead of c1.
        TdbStringGridEx *other = addGrid(QStringLiteral("other"));
        other->dbGeneralTable = tableOf(item);
        other->dbListFields = item;
        other->dbExecute();
        if (value.isEmpty())
            other->setCurrentIndex(QModelIndex());
        else
            other->setDbItemID(value.toInt());
        return other;
    }
    control->setObjectName(QStringLiteral("c1"));
    m_form->Components.Add(control);
    return control;
}

void tst_Grid::search(TdbStringGridEx *grid, const QString &fields, const QString &titles,
                      const QString &controls)
{
    // Clears any parent link so no detail filtering applies, and sorts by orders.id ascending so
    // dbListId comes out in id order.
    grid->dbParentTable.clear();
    grid->dbParentTableId = -1;
    grid->dbGeneralTable = QStringLiteral("orders");
    grid->dbListFields = fields;
    grid->dbListFieldsNames = titles;
    grid->dbListControls = controls;
    grid->dbSortField = QStringLiteral("orders.id");
    grid->dbSortAsc = true;
    grid->dbExecute();
}

void tst_Grid::showAndFocus(TdbStringGridEx *grid)
{
    // Keyboard tests need the form active and the grid focused; both arrive asynchronously, hence
    // the waits.
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    grid->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), grid);
}

void tst_Grid::searchByControl_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("ids");

    // Filter codes as an edit holds them after the build: "=" matches the whole text, "%s%" any
    // part of it.
    const QString like = QStringLiteral("=");
    const QString contains = QStringLiteral("%s%");
    // An empty edit adds no condition.
    QTest::newRow("empty edit lists every record") << "edit" << "orders.name" << like << ""
                                                   << allOrders;
    // "ab" equals only "AB" as whole text, ignoring case; "xaBy" merely contains it.
    QTest::newRow("like is whole text") << "edit" << "orders.name" << like << "ab"
                                        << QStringList{"1"};
    QTest::newRow("contains any Latin case") << "edit" << "orders.name" << contains << "ab"
                                             << QStringList{"1", "2"};
    // The typed lower-case word still finds the upper-cased stored text.
    QTest::newRow("Cyrillic finds stored upper case") << "edit" << "orders.name" << contains
                                                      << "привет" << QStringList{"3"};
    QTest::newRow("double quote") << "edit" << "orders.name" << like << "say \"hi\""
                                  << QStringList{"4"};
    // The value "id" is compared as text, not taken as a column name; likewise "NAME" finds order
    // 6.
    QTest::newRow("text naming column id") << "edit" << "orders.name" << like << "id"
                                           << QStringList{"5"};
    QTest::newRow("text naming column name") << "edit" << "orders.name" << like << "NAME"
                                             << QStringList{"6"};
    // customers.name is reached through id_customers: "eig" matches Eight, customer 8, whose
    // orders are 3 and 4.
    QTest::newRow("edit on a joined table") << "edit" << "customers.name" << contains << "eig"
                                            << QStringList{"3", "4"};
    // qty is 5, 10, ..., 30 for orders 1 to 6, so > 10 leaves orders 3 to 6 and >= 10 adds order
    // 2.
    QTest::newRow("greater") << "edit" << "orders.qty" << ">" << "10"
                             << QStringList{"3", "4", "5", "6"};
    QTest::newRow("greater or equal") << "edit" << "orders.qty" << ">=" << "10"
                                      << QStringList{"2", "3", "4", "5", "6"};
    QTest::newRow("less") << "edit" << "orders.qty" << "<" << "10" << QStringList{"1"};
    QTest::newRow("less or equal") << "edit" << "orders.qty" << "<=" << "10"
                                   << QStringList{"1", "2"};
    QTest::newRow("memo") << "memo" << "orders.name" << "" << "xaby" << QStringList{"2"};
    // paid is 1 for orders 1, 4 and 6 and 0 for 2 and 5; order 3's NULL matches neither, and a
    // grayed box adds no condition.
    QTest::newRow("check box checked") << "check" << "orders.paid" << "" << "1"
                                       << QStringList{"1", "4", "6"};
    QTest::newRow("check box unchecked") << "check" << "orders.paid" << "" << "0"
                                         << QStringList{"2", "5"};
    QTest::newRow("check box grayed") << "check" << "orders.paid" << "" << "" << allOrders;
    // "=" covers the whole day: order 1 at midnight and order 2 at 18:30 on March 5 match; order 4
    // a second before and order 3 at the next midnight do not.
    QTest::newRow("day includes midnight, not the next day")
        << "picker" << "orders.made" << "=" << "2024-03-05" << QStringList{"1", "2"};
    // After the day leaves orders 3 and 6; order 5, with no date, matches no comparison.
    QTest::newRow("after the day") << "picker" << "orders.made" << ">" << "2024-03-05"
                                   << QStringList{"3", "6"};
    QTest::newRow("from the day") << "picker" << "orders.made" << ">=" << "2024-03-05"
                                  << QStringList{"1", "2", "3", "6"};
    QTest::newRow("before the day") << "picker" << "orders.made" << "<" << "2024-03-05"
                                    << QStringList{"4"};
    QTest::newRow("up to the day") << "picker" << "orders.made" << "<=" << "2024-03-05"
                                   << QStringList{"1", "2", "4"};
    QTest::newRow("unchecked picker") << "picker" << "orders.made" << "=" << "" << allOrders;
    // A time picker adds no condition, so all orders stay.
    QTest::newRow("time picker") << "timepicker" << "orders.made" << "=" << "2024-03-05"
                                 << allOrders;
    // On the DATE field due, March 5 is stored for orders 1 and 4; order 2's March 6 is the only
    // due date after it.
    QTest::newRow("picker on DATE") << "picker" << "orders.due" << "=" << "2024-03-05"
                                    << QStringList{"1", "4"};
    QTest::newRow("calendar on DATE") << "calendar" << "orders.due" << ">" << "2024-03-05"
                                      << QStringList{"2"};
    // A calendar on a DATETIME field adds no condition.
    QTest::newRow("calendar on DATETIME") << "calendar" << "orders.made" << "=" << "2024-03-05"
                                          << allOrders;
    // A combo box or grid with an id filters the linked id column: customer 8 gives orders 3 and
    // 4, customer 7 orders 1 and 2; without an id there is no condition.
    QTest::newRow("combo box with id") << "combo" << "customers.name" << "" << "8"
                                       << QStringList{"3", "4"};
    QTest::newRow("combo box without id") << "combo" << "customers.name" << "" << "" << allOrders;
    QTest::newRow("counter") << "count" << "orders.record_count" << "" << "3" << QStringList{"3"};
    // A counter value that is not a number gives an empty result rather than a condition.
    QTest::newRow("counter that is no number") << "count" << "orders.record_count" << ""
                                               << "3 OR 1=1" << QStringList();
    QTest::newRow("grid with id") << "grid" << "customers.name" << "" << "7"
                                  << QStringList{"1", "2"};
    QTest::newRow("grid without id") << "grid" << "customers.name" << "" << "" << allOrders;
}

void tst_Grid::searchByControl()
{
    QFETCH(QString, kind);
    QFETCH(QString, item);
    QFETCH(QString, filter);
    QFETCH(QString, value);
    QFETCH(QStringList, ids);

    TdbStringGridEx *grid = addGrid();
    const QString name = addControl(kind, item, filter, value)->objectName();
    // Names that the form lacks are passed over; names match without letter case.
    search(grid, QStringLiteral("orders.name"), QStringLiteral("Name"),
           QStringLiteral("missing,") + name.toUpper());

    // RowCount is one header row plus one row per id, but at least 2: an empty result keeps a
    // blank data row, so no ids give 2 rows and six ids give 7.
    QCOMPARE(grid->dbListId, ids);
    QCOMPARE(grid->RowCount(), std::max<int>(2, static_cast<int>(ids.size()) + 1));
    // dbIfUsed is set once a search has run.
    QVERIFY(grid->dbIfUsed);
    QVERIFY(m_fixture->host.messages.isEmpty());
}

void tst_Grid::controlsCombineAndNonNumberGoesOn()
{
    TdbStringGridEx *grid = addGrid();
    // "abc" cannot be compared with ">": the search reports it once, as information under the
    // caption Error owned by the form, clears the edit and goes on with the check box alone,
    // leaving paid orders 1, 4 and 6.
    auto *qty = static_cast<TdbEdit *>(addControl("edit", "orders.qty", ">", "abc"));
    qty->setObjectName(QStringLiteral("edQty"));
    addControl("check", "orders.paid", "", "1");
    search(grid, QStringLiteral("orders.name"), QString(), QStringLiteral("edQty,c1"));

    QCOMPARE(m_fixture->host.messages.size(), 1);
    const platform::MessageRequest &m = m_fixture->host.messages[0];
    QCOMPARE(m.text, QStringLiteral("\"abc\" Not a number."));
    QCOMPARE(m.caption, QStringLiteral("Error"));
    QCOMPARE(m.icon, platform::Icon::Information);
    QCOMPARE(m.owner, m_form.get());
    QVERIFY(qty->text().isEmpty());
    QCOMPARE(grid->dbListId, (QStringList{"1", "4", "6"}));

    // Both conditions hold at once.
    qty->setText(QStringLiteral("20"));
    grid->dbExecute();
    // qty > 20 keeps orders 5 and 6, and of those only 6 is paid.
    QCOMPARE(grid->dbListId, (QStringList{"6"}));
}

void tst_Grid::cellsShownByStoredType()
{
    TdbStringGridEx *grid = addGrid();
    // A preset dbSQL is cleared by a field-list search.
    grid->dbSQL = QStringLiteral("SELECT 1");
    // Seven fields but six titles, so the seventh header cell stays empty; total shows qty*2, 10
    // for order 1's qty 5.
    search(grid,
           QStringLiteral("orders.name,orders.paid,orders.made,orders.due,cities.title,"
                          "orders.total,customers.name"),
           QStringLiteral("Name,Paid,Made,Due,City,Total"), QString());

    QVERIFY(grid->dbSQL.isEmpty());
    QCOMPARE(grid->dbListId, allOrders);
    QCOMPARE(grid->ColCount(), 7);
    QCOMPARE(grid->RowCount(), 7);
    QCOMPARE(grid->Cells(0, 0), QStringLiteral("Name"));
    QCOMPARE(grid->Cells(5, 0), QStringLiteral("Total"));
    QCOMPARE(grid->Cells(6, 0), QString());
    QCOMPARE(grid->horizontalHeader()->model()->headerData(4, Qt::Horizontal),
             QVariant(QStringLiteral("City")));

    // Dates are formatted with the system locale's short format, so the expectations are built the
    // same way.
    const QLocale locale = QLocale::system();
    const QString march5 = locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat);
    const QString march6 = locale.toString(QDate(2024, 3, 6), QLocale::ShortFormat);
    const QStringList first = {"AB", "Yes", march5, march5, "Paris", "10", "Seven"};
    const QStringList second = {"xaBy", "No",
                                ReformatDbDateTime("2024-03-05 18:30:00.000",
                                                   TDateDisplay::DateAndTime),
                                march6, "Москва", "20", "Seven"};
    // Order 3's upper-case text is shown with only its first letter capital; its NULL paid, due
    // and city show empty. Its made value at midnight shows the date alone, while order 2's 18:30
    // shows date and time.
    const QStringList third = {"Привет мир", "", march6, "", "", "30", "Eight"};
    for (int column = 0; column < 7; ++column) {
        QCOMPARE(grid->Cells(column, 1), first[column]);
        QCOMPARE(grid->Cells(column, 2), second[column]);
        QCOMPARE(grid->Cells(column, 3), third[column]);
    }
    // The date-and-time form begins with the short date and a space.
    QVERIFY(second[2].startsWith(march5 + QLatin1Char(' ')));
}

void tst_Grid::storedValueShownAsText_data()
{
    // One order holds the value; the grid shows it in the column of its field. The tests run
    // under en_US regional settings.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text") << "name" << "'Plain text'" << "Plain text";
    QTest::newRow("empty text") << "name" << "''" << "";
    QTest::newRow("NULL text") << "name" << "NULL" << "";
    QTest::newRow("Latin accents") << "name" << "'Café Øst'" << "Café Øst";
    QTest::newRow("non-Latin, stored upper-case") << "name" << "'ПРИВЕТ МИР'" << "Привет мир";
    // Text with a character beyond the first plane is also shown with only its first letter
    // capital, so "a" becomes "A".
    QTest::newRow("beyond the first plane, as non-Latin") << "name" << "'a \U0001F600 b'" << "A \U0001F600 b";
    QTest::newRow("text as a blob") << "name" << "CAST('as blob' AS BLOB)" << "as blob";
    QTest::newRow("number") << "qty" << "42" << "42";
    QTest::newRow("zero") << "qty" << "0" << "0";
    QTest::newRow("negative") << "qty" << "-7" << "-7";
    QTest::newRow("largest integer") << "qty" << "9223372036854775807" << "9223372036854775807";
    QTest::newRow("smallest integer") << "qty" << "-9223372036854775808" << "-9223372036854775808";
    QTest::newRow("fraction") << "qty" << "2.5" << "2.5";
    QTest::newRow("NULL number") << "qty" << "NULL" << "";
    QTest::newRow("true") << "paid" << "1" << "Yes";
    QTest::newRow("false") << "paid" << "0" << "No";
    QTest::newRow("NULL Boolean") << "paid" << "NULL" << "";
    // A Boolean other than 0 or 1 shows nothing.
    QTest::newRow("other Boolean") << "paid" << "2" << "";
    // A DATE field shows only the date, even when a time is stored; a short form without leading
    // zeros still parses.
    QTest::newRow("date") << "due" << "'2024-03-05 00:00:00.000'" << "3/5/24";
    QTest::newRow("date with a time") << "due" << "'2024-03-05 13:45:10.000'" << "3/5/24";
    QTest::newRow("short date") << "due" << "'2024-3-5'" << "3/5/24";
    // Text that is no date shows empty.
    QTest::newRow("no date") << "due" << "'soon'" << "";
    QTest::newRow("DATETIME") << "made" << "'2024-03-05 13:45:10.000'" << "3/5/24 1:45:10 PM";
    QTest::newRow("DATETIME, morning") << "made" << "'2024-12-25 09:05:07.000'"
                                       << "12/25/24 9:05:07 AM";
    // A DATETIME exactly at midnight shows the date alone; one millisecond later the time is shown
    // too, as 12:00:00 AM.
    QTest::newRow("DATETIME at midnight") << "made" << "'2024-03-05 00:00:00.000'" << "3/5/24";
    QTest::newRow("DATETIME a millisecond after midnight")
        << "made" << "'2024-03-05 00:00:00.001'" << "3/5/24 12:00:00 AM";
    // Missing seconds are shown as :00.
    QTest::newRow("DATETIME without seconds") << "made" << "'2024-03-05 13:45'"
                                              << "3/5/24 1:45:00 PM";
    QTest::newRow("DATETIME with seconds, no milliseconds")
        << "made" << "'2024-03-05 13:45:10'" << "3/5/24 1:45:10 PM";
    // An impossible day, hour 24 or a letter in place of a digit makes the value unreadable, shown
    // empty.
    QTest::newRow("DATETIME of no day") << "made" << "'2024-02-30 10:00:00.000'" << "";
    QTest::newRow("DATETIME of no hour") << "made" << "'2024-03-05 24:00:00.000'" << "";
    QTest::newRow("DATETIME with a letter for a digit")
        << "made" << "'2O24-03-05 13:45:10.000'" << "";
    // id_cities is shown through cities.title, in column 5.
    QTest::newRow("dictionary") << "id_cities" << "1" << "Paris";
    QTest::newRow("dictionary, non-Latin") << "id_cities" << "2" << "Москва";
    QTest::newRow("no dictionary entry") << "id_cities" << "NULL" << "";
    // In this row the qty of 21 is read in the calculated total column: 21*2 = 42.
    QTest::newRow("calculated") << "qty" << "21" << "42";
}

void tst_Grid::storedValueShownAsText()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const QStringList fields = {"orders.name", "orders.qty",  "orders.paid", "orders.made",
                                "orders.due",  "cities.title", "orders.total"};
    // Picks the column to read: the calculated row reads total in column 6, id_cities reads
    // cities.title in column 5, and other fields their position in fields, orders.due at 4 for
    // example.
    const int column = QString(QTest::currentDataTag()) == QLatin1String("calculated")
                           ? 6
                       : field == QLatin1String("id_cities")
                           ? 5
                           : static_cast<int>(fields.indexOf(QStringLiteral("orders.") + field));
    QVERIFY(column >= 0);

    TSQLConnection &db = m_main->SQLConnection;
    // Inserts order 100 with record_count and the one field; the row is deleted right after the
    // search, before any comparison that could end the test, so later tests still see six orders.
    db.Execute(QStringLiteral("INSERT INTO orders (id, record_count, ") + field
               + QStringLiteral(") VALUES (100, 100, ") + stored + ')');
    TdbStringGridEx *grid = addGrid();
    search(grid, fields.join(','), QString(), QString());
    db.Execute(QStringLiteral("DELETE FROM orders WHERE id = 100"));

    QCOMPARE(grid->dbListId.size(), allOrders.size() + 1);
    QCOMPARE(grid->dbListId.last(), QStringLiteral("100"));
    // Sorted by id, order 100 is the last row.
    QCOMPARE(grid->Cells(column, grid->RowCount() - 1), shown);
    // The rows before it are shown as ever.
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("AB"));
    // Order 4's made value, 2024-03-04 23:59:59, in column 3 of row 4.
    QCOMPARE(grid->Cells(3, 4), QStringLiteral("3/4/24 11:59:59 PM"));
}

void tst_Grid::detailGrid_data()
{
    QTest::addColumn<QString>("parentTable");
    QTest::addColumn<int>("parentId");
    QTest::addColumn<QStringList>("ids");
    // In every row the edit on "AB", which alone would keep only order 1, plays no part once a
    // parent is set: customer 7 gives orders 1 and 2, parent id 0 gives none, and suppliers, to
    // which orders have no link, gives all six.
    QTest::newRow("rows of the parent") << "customers" << 7 << QStringList{"1", "2"};
    QTest::newRow("rows of another parent") << "customers" << 8 << QStringList{"3", "4"};
    QTest::newRow("parent id 0") << "customers" << 0 << QStringList();
    QTest::newRow("no link to the parent table") << "suppliers" << 7 << allOrders;
}

void tst_Grid::detailGrid()
{
    QFETCH(QString, parentTable);
    QFETCH(int, parentId);
    QFETCH(QStringList, ids);

    TdbStringGridEx *grid = addGrid();
    addControl("edit", "orders.name", "=", "AB");
    grid->dbGeneralTable = QStringLiteral("orders");
    grid->dbListFields = QStringLiteral("orders.name");
    grid->dbListControls = QStringLiteral("c1");
    grid->dbSortField = QStringLiteral("orders.id");
    grid->dbParentTable = parentTable;
    grid->dbParentTableId = parentId;
    grid->dbExecute();
    QCOMPARE(grid->dbListId, ids);
}

void tst_Grid::databaseErrorLeavesGridCleared_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fields");
    QTest::newRow("missing table") << "missing" << "missing.name";
    QTest::newRow("empty field list") << "orders" << "";
}

void tst_Grid::databaseErrorLeavesGridCleared()
{
    QFETCH(QString, table);
    QFETCH(QString, fields);
    TdbStringGridEx *grid = addGrid();
    // A first search fills the header and six rows, so the clearing below can be seen.
    search(grid, QStringLiteral("orders.name"), QString(), QString());
    QCOMPARE(grid->RowCount(), 7);

    grid->dbGeneralTable = table;
    grid->dbListFields = fields;
    // Both a table that does not exist and an empty field list make dbExecute throw
    // platform::Error, and the grid is left with its header and one blank row, without ids.
    QVERIFY_THROWS_EXCEPTION(platform::Error, grid->dbExecute());
    QCOMPARE(grid->RowCount(), 2);
    QVERIFY(grid->dbListId.isEmpty());
    QCOMPARE(grid->Cells(0, 1), QString());
}

void tst_Grid::sqlTakesMainTable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("fails");
    // dbSQLExecute fills an empty dbGeneralTable from the word after FROM, across case, a line
    // break and blanks; here orders is taken even though the query then throws. A tab after FROM
    // is not taken as a separator, and a table already set is kept.
    QTest::newRow("line break and blanks") << "select * from\r\n  orders where x=1" << ""
                                           << "orders" << true;
    QTest::newRow("upper case") << "SELECT name FROM   customers" << "" << "customers" << false;
    QTest::newRow("tab joins the words") << "SELECT name FROM\tcustomers" << "" << "" << false;
    QTest::newRow("table already set") << "SELECT name FROM customers" << "orders" << "orders"
                                       << false;
}

void tst_Grid::sqlTakesMainTable()
{
    QFETCH(QString, sql);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, fails);

    TdbStringGridEx *grid = addGrid();
    grid->dbGeneralTable = before;
    grid->dbSQL = sql;
    if (fails)
        QVERIFY_THROWS_EXCEPTION(platform::Error, grid->dbSQLExecute());
    else
        grid->dbSQLExecute();
    QCOMPARE(grid->dbGeneralTable, after);
}

void tst_Grid::sqlFill()
{
    TdbStringGridEx *grid = addGrid();
    // Header cells take the result's column names as returned; the ID column supplies dbListId,
    // here 3 and 5. Cells(2, 2) is the qty of order 5.
    grid->dbSQL = QStringLiteral("SELECT name, id AS ID, qty FROM orders WHERE id IN (3, 5) "
                                 "ORDER BY id");
    grid->dbSQLExecute();
    QCOMPARE(grid->ColCount(), 3);
    QCOMPARE(grid->RowCount(), 3);
    QCOMPARE(grid->Cells(0, 0), QStringLiteral("name"));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("ID"));
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("Привет мир"));
    QCOMPARE(grid->Cells(2, 2), QStringLiteral("25"));
    QCOMPARE(grid->dbListId, (QStringList{"3", "5"}));
    QVERIFY(grid->dbIfUsed);

    // With one title, the first header uses it and the second stays empty; without an id column
    // dbListId is empty.
    grid->dbListFieldsNames = QStringLiteral("Name");
    grid->dbSQL = QStringLiteral("SELECT name, qty FROM orders WHERE id = 1");
    grid->dbSQLExecute();
    QCOMPARE(grid->Cells(0, 0), QStringLiteral("Name"));
    QCOMPARE(grid->Cells(1, 0), QString());
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("5"));
    QVERIFY(grid->dbListId.isEmpty());

    // A long result, with a cell longer than the grid's blocks, keeps every cell in its place.
    grid->dbListFieldsNames.clear();
    // 30000 rows, with row 20000's text 300000 characters long, cross the grid's block boundaries;
    // RowCount counts the header too.
    grid->dbSQL = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "SELECT i AS id, CASE WHEN i = 20000 THEN printf('%.300000c', 'x') ELSE 'row ' || i END "
        "AS t FROM n");
    grid->dbSQLExecute();
    QCOMPARE(grid->RowCount(), 30001);
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("row 1"));
    QCOMPARE(grid->Cells(0, 19999), QStringLiteral("19999"));
    QCOMPARE(grid->Cells(1, 20000), QString(300000, QLatin1Char('x')));
    QCOMPARE(grid->Cells(1, 20001), QStringLiteral("row 20001"));
    QCOMPARE(grid->Cells(1, 30000), QStringLiteral("row 30000"));
    QCOMPARE(grid->dbListId.last(), QStringLiteral("30000"));
    // Every cell, across all the block boundaries.
    for (int row = 1; row <= 30000; ++row) {
        if (row != 20000 && grid->Cells(1, row) != QStringLiteral("row %1").arg(row))
            QFAIL(qPrintable(QStringLiteral("row %1 reads \"%2\"").arg(row).arg(grid->Cells(1, row))));
        if (grid->Cells(0, row) != QString::number(row))
            QFAIL(qPrintable(QStringLiteral("id of row %1 reads \"%2\"").arg(row).arg(grid->Cells(0, row))));
    }
}

void tst_Grid::rowsKeepEveryWidthOfText()
{
    // Latin-1 cells and cells beyond it, empty cells, cells longer than a block, cells appended
    // whole and cells written in place: each reads back as it went in, across every block.
    TGridRows rows(2);
    QStringList cells;
    for (int i = 0; i < 60000; ++i) {
        const QString cell = i == 7       ? QStringLiteral("café")
                           : i == 9       ? QString(150000, QLatin1Char('z'))
                           : i == 20001   ? QString(300000, QLatin1Char('x'))
                           : i == 30000   ? QStringLiteral("Ωmega")
                           : i == 45001   ? QString(200000, QChar(0x416))
                           : i == 50001   ? QString(1200000, QLatin1Char('y'))
                           : i % 5 == 0   ? QString()
                                          : QStringLiteral("cell %1").arg(i);
        if (i % 3 == 0)
            rows.appendWritten([&cell](QString &text) { text += cell; });
        else
            rows.append(cell);
        cells.append(cell);
    }
    QCOMPARE(rows.rowCount(), 30000);
    for (int i = 0; i < 60000; ++i)
        if (const QString read = rows.cell(i % 2, i / 2); read != cells[i])
            QFAIL(qPrintable(QStringLiteral("cell %1 reads \"%2\"").arg(i).arg(read.left(20))));
    // Reads past the last column or row give an empty string.
    QCOMPARE(rows.cell(2, 0), QString());
    QCOMPARE(rows.cell(0, 30000), QString());
}

void tst_Grid::itemId()
{
    TdbStringGridEx *grid = addGrid();
    // -1 before any search; after one, the first order is current.
    QCOMPARE(grid->dbItemID(), -1);
    search(grid, QStringLiteral("orders.name"), QString(), QString());
    QCOMPARE(grid->dbItemID(), 1);
    grid->setDbItemID(4);
    QCOMPARE(grid->dbItemID(), 4);
    // Order 4 is the fourth data row, model row 3, since model rows do not count the header.
    QCOMPARE(grid->currentIndex().row(), 3);
    // An id not in the list leaves the current row alone.
    grid->setDbItemID(99);
    QCOMPARE(grid->dbItemID(), 4);

    // An id that is not a number is listed but reads as -1.
    grid->dbSQL = QStringLiteral("SELECT 'abc' AS id");
    grid->dbSQLExecute();
    QCOMPARE(grid->dbListId, QStringList{"abc"});
    QCOMPARE(grid->dbItemID(), -1);
}

void tst_Grid::clearAndColumnNames()
{
    TdbStringGridEx *grid = addGrid();
    grid->dbListFieldsNames = QStringLiteral("A,B,C");
    // Three titles give three columns and a header with one blank row under it.
    grid->dbFillColumnsName();
    QCOMPARE(grid->ColCount(), 3);
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Cells(2, 0), QStringLiteral("C"));

    search(grid, QStringLiteral("orders.name,orders.qty"), QStringLiteral("Name,Qty"), QString());
    // dbClear keeps the columns and titles but drops the rows, ids and current id.
    grid->dbClear();
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->ColCount(), 2);
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("Qty"));
    QCOMPARE(grid->Cells(0, 1), QString());
    QVERIFY(grid->dbListId.isEmpty());
    QCOMPARE(grid->dbItemID(), -1);
}

void tst_Grid::popupMenuItems()
{
    TdbStringGridEx *grid = addGrid();
    QStringList items;
    // Separators have empty text and no shortcut; shortcuts are written in portable form, such as
    // Ctrl+Shift+C.
    for (QAction *action : grid->popupMenu()->actions())
        items.append(action->objectName() + QLatin1Char('|') + action->text() + QLatin1Char('|')
                     + action->shortcut().toString(QKeySequence::PortableText));
    QCOMPARE(items, (QStringList{"mniShowRecord|Show record|", "mniSep22||", "mniCopy|Copy|Ctrl+C",
                                 "mniCopyAll|Copy all|Ctrl+Shift+C", "mniSep23||",
                                 "mniFind|Find|"}));
    // Show record is the default action, and the grid selects whole rows.
    QCOMPARE(grid->popupMenu()->defaultAction()->objectName(), QStringLiteral("mniShowRecord"));
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

void tst_Grid::copyKeys_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    // Modifiers are stored as int and turned back into flags when the key is sent.
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Ctrl+C copies the current row as "title: value" lines joined by CRLF.
    QTest::newRow("copy current row") << "" << ctrl << "Name: xaBy\r\nQty: 10";
    // "nothing" matches no order, so there is no current data row and the clipboard keeps its
    // text.
    QTest::newRow("copy without data row") << "nothing" << ctrl << "untouched";
    // Ctrl+Shift+C copies the header and every row tab-separated, each line ended by CRLF; with no
    // data it copies the header and the blank row.
    QTest::newRow("copy all") << "" << ctrlShift
                              << "Name\tQty\r\nAB\t5\r\nxaBy\t10\r\nПривет мир\t15\r\n"
                                 "say \"hi\"\t20\r\nid\t25\r\nname\t30\r\n";
    QTest::newRow("copy all without data row") << "nothing" << ctrlShift
                                               << "Name\tQty\r\n\t\r\n";
}

void tst_Grid::copyKeys()
{
    QFETCH(QString, searchText);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    TdbStringGridEx *grid = addGrid();
    addControl("edit", "orders.name", "=", searchText);
    search(grid, QStringLiteral("orders.name,orders.qty"), QStringLiteral("Name,Qty"),
           QStringLiteral("c1"));
    // Makes order 2, xaBy with qty 10, current.
    grid->setDbItemID(2);
    showAndFocus(grid);
    // Seeded so a key that copies nothing leaves a known text.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QTest::keyClick(grid, Qt::Key_C, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clipboardText(), expected);
}

void tst_Grid::ctrlPressCopiesCell()
{
    TdbStringGridEx *grid = addGrid();
    search(grid, QStringLiteral("orders.name,orders.qty"), QStringLiteral("Name,Qty"), QString());
    showAndFocus(grid);

    // Model index (1, 1) is order 2's qty, since model rows leave out the header.
    const QRect cell = grid->visualRect(grid->gridModel()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    QCOMPARE(clipboardText(), QStringLiteral("10"));
    // The press also makes that row current, still selected as a whole.
    QCOMPARE(grid->dbItemID(), 2);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);

    const QHeaderView *header = grid->horizontalHeader();
    // Ctrl-click on a header section copies that column's title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(clipboardText(), QStringLiteral("Qty"));

    // The grid is 300 pixels tall with seven rows, so 3 pixels above the viewport's bottom is
    // checked to lie below them; a Ctrl-click there copies empty text.
    const QPoint belowRows(5, grid->viewport()->height() - 3);
    QVERIFY(!grid->indexAt(belowRows).isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, belowRows);
    QCOMPARE(clipboardText(), QString());
}

void tst_Grid::openRecordClicksShowRecordButtons()
{
    TdbStringGridEx *grid = addGrid();
    QStringList clicked;
    // Each button is registered in the form and records its name when clicked.
    const auto addButton = [&](const QString &name, TActionDbType action, const QString &target) {
        auto *button = new TdbButton(m_form.get());
        button->setObjectName(name);
        button->dbActionType = action;
        button->dbResultControl = target;
        m_form->Components.Add(button);
        connect(button, &QPushButton::clicked, this, [&clicked, name] { clicked.append(name); });
    };
    // Only show-record buttons whose dbResultControl matches "grid1" as written are clicked, in
    // creation order; the one naming "Grid1" and the search button are not.
    addButton("bShow", TActionDbType::adbShowRecord, "grid1");
    addButton("bOtherCase", TActionDbType::adbShowRecord, "Grid1");
    addButton("bSearch", TActionDbType::adbSearch, "grid1");
    addButton("bShowToo", TActionDbType::adbShowRecord, "grid1");
    search(grid, QStringLiteral("orders.name"), QString(), QString());
    showAndFocus(grid);

    // Model row 2 is order 3; double-clicking it makes that order current.
    const QRect cell = grid->visualRect(grid->gridModel()->index(2, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicked, (QStringList{"bShow", "bShowToo"}));
    QCOMPARE(grid->dbItemID(), 3);

    clicked.clear();
    // Return on the focused grid clicks the same buttons.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(clicked, (QStringList{"bShow", "bShowToo"}));
}

void tst_Grid::findNext()
{
    TdbStringGridEx *grid = addGrid();
    // Two rows of three cells; "apple" appears at (0,0), (0,1) and, ignoring case, (1,1).
    grid->dbSQL = QStringLiteral("SELECT 'apple' AS a, 'pineapple' AS b, 'x' AS c "
                                 "UNION ALL SELECT 'pear', 'Apple pie', 'z'");
    grid->dbSQLExecute();
    showAndFocus(grid);

    // Ctrl+Alt+F opens the grid's find dialog, which is not modal.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    TFindDialog *dialog = grid->findDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QTest::keyClicks(dialog->edFind, QStringLiteral("apple"));

    const auto findNext = [&] {
        QTest::mouseClick(dialog->bFindNext, Qt::LeftButton);
        return grid->currentIndex();
    };
    const auto at = [&](int row, int column) { return grid->gridModel()->index(row, column); };
    // Two matches in one row, then one in the next; past the last cell it starts again.
    QCOMPARE(findNext(), at(0, 0));
    // While finding, the grid selects single cells, only the found one.
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectItems);
    QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{at(0, 0)});
    QCOMPARE(findNext(), at(0, 1));
    QCOMPARE(findNext(), at(1, 1));
    // After the last match one more click leaves (1,1) current; the following one starts over at
    // (0,0).
    QCOMPARE(findNext(), at(1, 1));
    QCOMPARE(findNext(), at(0, 0));

    // Clicked near its left edge, on the box rather than the text.
    QTest::mouseClick(dialog->cbMatchCase, Qt::LeftButton, {},
                      QPoint(8, dialog->cbMatchCase->height() / 2));
    QVERIFY(dialog->cbMatchCase->isChecked());
    dialog->edFind->clear();
    QTest::keyClicks(dialog->edFind, QStringLiteral("Apple"));
    // With match case, "Apple" only matches "Apple pie".
    QCOMPARE(findNext(), at(1, 1));

    QTest::mouseClick(dialog->bCancel, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // Closing the dialog restores row selection, with the row of the last match selected.
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->selectionModel()->selectedRows(), QModelIndexList{at(1, 0)});

    // A new find starts from the top again.
    grid->popupMenu()->findChild<QAction *>(QStringLiteral("mniFind"))->trigger();
    QVERIFY(dialog->isVisible());
    // Reopened, the search starts from the top; match case is still on, so (1,1) is found and then
    // kept.
    QCOMPARE(findNext(), at(1, 1));
    QCOMPARE(findNext(), at(1, 1));
}

// The designer may save the table model while the runtime runs; the next search joins by the
// saved flags without a restart.
void tst_Grid::dictionaryFlagEditedWhileRunning()
{
    // Areas are reached only through streets, which shops link to.
    TdbStringGridEx *grid = addGrid();
    grid->dbGeneralTable = QStringLiteral("shops");
    grid->dbListFields = QStringLiteral("shops.name,areas.title,streets.name");
    const auto setAreasDictionary = [&](bool dictionary) {
        // Writes the flag into tables.ini on disk, where the next dbExecute reads it.
        formats::IniFile file(m_fixture->path(QStringLiteral("tables.ini")));
        file.writeBool(QStringLiteral("areas"), formats::isDictionaryKey, dictionary);
        file.save();
    };

    // Not a dictionary, the area is joined before the street it is reached through.
    QVERIFY_THROWS_EXCEPTION(platform::Error, grid->dbExecute());

    // As a dictionary the area joins after the street: one shop row under the header, with North
    // in column 1 and High Street in column 2.
    setAreasDictionary(true);
    grid->dbExecute();
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("North"));
    QCOMPARE(grid->Cells(2, 1), QStringLiteral("High Street"));

    // Turning the flag off fails again and turning it back on works, so each search reads the
    // current flag.
    setAreasDictionary(false);
    QVERIFY_THROWS_EXCEPTION(platform::Error, grid->dbExecute());
    setAreasDictionary(true);
    grid->dbExecute();
    QCOMPARE(grid->dbListId, QStringList{"1"});
}

CORVINA_TEST(tst_Grid)
#include "tst_grid.moc"
