/*
 * Drives the query, show-form and close-form button actions of a small test project through
 * clicks, then checks what lands in the SQLite database, the result grid and the host's message
 * list. init starts the project from the two embedded descriptions and seeds three items, whose
 * ids 1 to 3 later rows rely on. Each test sets control values or button fields, clicks a button
 * by name and compares query rows, grid cells or form visibility. whenShown callbacks do the work
 * inside the forms a click opens, and they can be nested for a form opened from another one.
 */
#include "ProjectTest.h"

#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <functional>

namespace {

// Table descriptions in the project's ini layout with CRLF line ends. kinds feeds the combo box,
// items is the table the queries read and update, and results only receives the value each
// placeholders row inserts.
const QByteArray tablesIni = "[kinds]\r\nisdictionary=1\r\n-name=TEXT\r\n"
                             "[items]\r\nisdictionary=0\r\n_name=TEXT\r\n_note=TEXT\r\n"
                             "[results]\r\nisdictionary=0\r\n_v=TEXT\r\n";

// btnFind runs a SELECT into grdResult with its own column titles, and btnRun and btnRunNoGrid run
// an UPDATE for the item named by $id, the second naming a non-grid result control. The show
// buttons open frmShown or the frmOuter/frmInner pair. Inside the SQL, &quot; becomes a double
// quote, so {Edit1} is substituted within a double-quoted SQL string literal.
const QByteArray formsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Main" Width="800" Height="500">
    <TdbEdit Name="Edit1" Left="0" Top="0" Width="100" Height="21"/>
    <TdbMemo Name="mmNote" Left="0" Top="30" Width="100" Height="40"/>
    <TdbComboBox Name="cbKind" Left="0" Top="80" Width="100" Height="21"
      dbTable="kinds" dbField="name"/>
    <TdbCheckBox Name="chkFlag" Left="0" Top="110" Width="100" Height="17"/>
    <TdbDateTimePicker Name="dtpDay" Left="0" Top="140" Width="120" Height="21"/>
    <TdbDateTimePicker Name="dtpTime" Left="0" Top="170" Width="120" Height="21" Kind="dtkTime"/>
    <TdbMonthCalendar Name="calDay" Left="130" Top="0" Width="200" Height="160"/>
    <TdbStringGrid Name="grdResult" Left="340" Top="0" Width="400" Height="200"/>
    <TdbButton Name="btnFind" Left="0" Top="210" Width="80" Height="25" dbActionType="adbSQL"
      dbSQL="SELECT name, id FROM items WHERE name LIKE &quot;%{Edit1}%&quot; ORDER BY id"
      dbResultControl="grdResult" dbListFieldsNames="Name,Id"/>
    <TdbButton Name="btnRun" Left="90" Top="210" Width="80" Height="25" dbActionType="adbSQL"
      dbSQL="UPDATE items SET note = &quot;done {Edit1}&quot; WHERE id = $id"/>
    <TdbButton Name="btnRunNoGrid" Left="180" Top="210" Width="80" Height="25"
      dbActionType="adbSQL" dbResultControl="Edit1"
      dbSQL="UPDATE items SET note = &quot;done {Edit1}&quot; WHERE id = $id"/>
    <TdbButton Name="btnShowForm" Left="270" Top="210" Width="80" Height="25"
      dbActionType="adbShowForm" dbFormName="frmShown"/>
    <TdbButton Name="btnShowOuter" Left="360" Top="210" Width="80" Height="25"
      dbActionType="adbShowForm" dbFormName="frmOuter"/>
  </frmMain>
  <frmShown Caption="Shown" Width="500" Height="300">
    <TdbStringGrid Name="grdAuto" Left="0" Top="0" Width="200" Height="150"
      dbGeneralTable="items" dbListFields="items.name" dbListFieldsNames="Name"
      dbAutoExecute="True"/>
    <TdbStringGrid Name="grdManual" Left="210" Top="0" Width="200" Height="150"
      dbGeneralTable="items" dbListFields="items.name" dbListFieldsNames="Name"/>
    <TdbEdit Name="edShownName" Left="0" Top="160" Width="100" Height="21"
      dbTable="items" dbField="name"/>
    <TdbButton Name="btnSaveShown" Left="0" Top="190" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="items" dbListControls="edShownName,"/>
  </frmShown>
  <frmOuter Caption="Outer" Width="300" Height="200">
    <TdbButton Name="btnShowInner" Left="0" Top="0" Width="80" Height="25"
      dbActionType="adbShowForm" dbFormName="frmInner"/>
    <TdbButton Name="btnCloseOuter" Left="0" Top="30" Width="80" Height="25"
      dbActionType="adbCloseForm"/>
  </frmOuter>
  <frmInner Caption="Inner" Width="300" Height="200">
    <TdbButton Name="btnCloseInner" Left="0" Top="0" Width="80" Height="25"
      dbActionType="adbCloseForm"/>
  </frmInner>
</main>
)xml";

// Text the expected rows use for a column that holds SQL NULL, such as a note column that was
// never written.
const QString null = QStringLiteral("<NULL>");

} // namespace

class tst_QueryActions : public ProjectTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void placeholders_data();
    void placeholders();
    void resultInGrid_data();
    void resultInGrid();
    void statementWithoutGrid_data();
    void statementWithoutGrid();
    void failingStatementIsShown_data();
    void failingStatementIsShown();
    void showFormPreparesForm();
    void showFormByExactName_data();
    void showFormByExactName();
    void closeFormFromNestedForm();

};

void tst_QueryActions::init()
{
    startProject(tablesIni, formsXml);
    // Each test gets a fresh project, and one seeded name contains a double quote, which the
    // LIKE-pattern and stored-text checks depend on.
    execute(QStringLiteral("INSERT INTO items (name) VALUES ('a\"b'), ('plain'), ('other')"));
}

void tst_QueryActions::cleanup()
{
    // m_main points at a window owned by m_f, so it is cleared before m_f is reset and never
    // dangles between tests.
    m_main = nullptr;
    m_f.reset();
}

// Each statement stores what one placeholder text became, so the database shows the value.
void tst_QueryActions::placeholders_data()
{
    // Each row sets the SQL value spliced into an INSERT, the text typed into both text boxes, the
    // combo index, the check state and the date-time text for the pickers and calendar (empty
    // leaves the pickers unchecked). It also sets the button's record id and the single value the
    // results table must then hold.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    const int grayed = int(TCheckBoxState::cbGrayed);
    const int checked = int(TCheckBoxState::cbChecked);
    const int unchecked = int(TCheckBoxState::cbUnchecked);
    const QString when = QStringLiteral("2024-03-05 13:45:00.000");
    auto row = [&](const char *name, const char *value, const QString &typed, int kind,
                   int check, const QString &picked, int id, const QString &expected) {
        QTest::newRow(name) << QString::fromUtf8(value) << typed << kind << check << picked
                            << id << expected;
    };
    const QString quote = QStringLiteral("say \"hi\"");
    // The stored value equals the typed text even though it sits inside a double-quoted literal,
    // which works only if its inner quotes are doubled on substitution.
    row("edit quotes doubled", "\"{Edit1}\"", quote, -1, grayed, {}, 0, quote);
    row("memo quotes doubled", "\"{mmNote}\"", quote, -1, grayed, {}, 0, quote);
    row("any letter case", "\"{edit1}-{EDIT1}\"", QStringLiteral("x"), -1, grayed, {}, 0,
        QStringLiteral("x-x"));
    // A combo with no selection and one on index 0, the empty item, both give -1, while index 2
    // gives 2.
    row("combo unselected", "{cbKind}", {}, -1, grayed, {}, 0, QStringLiteral("-1"));
    row("combo empty item", "{cbKind}", {}, 0, grayed, {}, 0, QStringLiteral("-1"));
    row("combo selected", "{cbKind}", {}, 2, grayed, {}, 0, QStringLiteral("2"));
    row("check checked", "{chkFlag}", {}, -1, checked, {}, 0, QStringLiteral("1"));
    row("check unchecked", "{chkFlag}", {}, -1, unchecked, {}, 0, QStringLiteral("0"));
    // A grayed check box and an unchecked picker both substitute SQL NULL rather than a number or
    // a date.
    row("check grayed", "{chkFlag}", {}, -1, grayed, {}, 0, null);
    row("picker unchecked", "{dtpDay}", {}, -1, grayed, {}, 0, null);
    row("picker date", "{dtpDay}", {}, -1, grayed, when, 0,
        QStringLiteral("2024-03-05 00:00:00.000"));
    // A time-kind picker keeps only the time and puts the fixed base day in the date part, while
    // the plain picker and the calendar keep the day and zero the time.
    row("picker time", "{dtpTime}", {}, -1, grayed, when, 0,
        QStringLiteral("1899-12-30 13:45:00.000"));
    row("calendar", "{calDay}", {}, -1, grayed, when, 0,
        QStringLiteral("2024-03-05 00:00:00.000"));
    // Grids are not value controls, so their placeholder stays in the SQL as literal text.
    row("grid keeps placeholder", "\"{grdResult}\"", {}, -1, grayed, {}, 0,
        QStringLiteral("{grdResult}"));
    // $id is replaced in any letter case by dbGeneralTableId: with id 7, "$ID $id" becomes 7 7,
    // and with -1 the marker is left as written.
    row("id in any letter case", "\"$ID $id\"", {}, -1, grayed, {}, 7, QStringLiteral("7 7"));
    row("no id keeps text", "\"$id\"", {}, -1, grayed, {}, -1, QStringLiteral("$id"));
}

void tst_QueryActions::placeholders()
{
    QFETCH(QString, value);
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(int, check);
    QFETCH(QString, picked);
    QFETCH(int, id);
    QFETCH(QString, expected);

    // The kinds rows must exist before FillDictionaries fills the combo, or setting index 2 would
    // have nothing to select.
    execute(QStringLiteral("INSERT INTO kinds (name) VALUES ('A'), ('B')"));
    m_main->FillDictionaries(QString());
    typeText(control<TdbEdit>(nullptr, "Edit1"), typed);
    typeText(control<TdbMemo>(nullptr, "mmNote"), typed);
    control<TdbComboBox>(nullptr, "cbKind")->setCurrentIndex(kind);
    control<TdbCheckBox>(nullptr, "chkFlag")->setState(TCheckBoxState(check));
    // Both pickers get the same state, so the day row and the time row each read a picker set from
    // picked.
    for (const char *name : {"dtpDay", "dtpTime"}) {
        auto *picker = control<TdbDateTimePicker>(nullptr, name);
        picker->setChecked(!picked.isEmpty());
        if (!picked.isEmpty())
            picker->setDbStringDateTime(picked);
    }
    if (!picked.isEmpty())
        control<TdbMonthCalendar>(nullptr, "calDay")->setDbStringDateTime(picked);

    auto *button = control<TdbButton>(nullptr, "btnRun");
    // btnRun's UPDATE is replaced by an INSERT into results, so whatever the placeholder became
    // can be read back through rows.
    button->dbSQL = QStringLiteral("INSERT INTO results (v) VALUES (%1)").arg(value);
    button->dbGeneralTableId = id;
    click(nullptr, "btnRun");

    // No message may appear, and the joined texts are printed if one does.
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    // Exactly one row holding the expected value shows that the statement ran once.
    QCOMPARE(rows(QStringLiteral("SELECT v FROM results")), QList<QStringList>{{expected}});
}

void tst_QueryActions::resultInGrid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");

    // A lone typed double quote must match only the seeded name that contains one, so the quote
    // cannot end the LIKE literal early. An empty pattern becomes %% and matches all three items
    // in id order.
    QTest::newRow("double quote") << QStringLiteral("\"") << QStringList{QStringLiteral("a\"b")};
    QTest::newRow("empty pattern")
        << QString()
        << QStringList{QStringLiteral("a\"b"), QStringLiteral("plain"), QStringLiteral("other")};
}

void tst_QueryActions::resultInGrid()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);

    typeText(control<TdbEdit>(nullptr, "Edit1"), typed);
    click(nullptr, "btnFind");

    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    auto *grid = control<TdbStringGridEx>(nullptr, "grdResult");
    // The titles come from dbListFieldsNames, not from the SELECT column names.
    QCOMPARE(grid->gridModel()->titles(),
             (QStringList{QStringLiteral("Name"), QStringLiteral("Id")}));
    // Row 0 holds the titles, so data rows start at 1 and the row count is one more than the
    // number of names.
    QCOMPARE(grid->RowCount(), names.size() + 1);
    for (int row = 0; row < names.size(); ++row)
        QCOMPARE(grid->Cells(0, row + 1), names[row]);
    // There is one id per data row, and the grid takes items as its table from the query, although
    // btnFind names no table.
    QCOMPARE(grid->dbListId.size(), names.size());
    QCOMPARE(grid->dbGeneralTable, QStringLiteral("items"));
}

void tst_QueryActions::statementWithoutGrid_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("no result control") << QStringLiteral("btnRun");
    // A result control that is not a grid must neither stop the statement nor raise a message.
    QTest::newRow("result control no grid") << QStringLiteral("btnRunNoGrid");
}

void tst_QueryActions::statementWithoutGrid()
{
    QFETCH(QString, button);

    // The typed quotes are doubled inside the UPDATE's literal, so note receives them unchanged.
    // $id is 2, which leaves items 1 and 3 with NULL notes.
    typeText(control<TdbEdit>(nullptr, "Edit1"), QStringLiteral("by \"me\""));
    control<TdbButton>(nullptr, qPrintable(button))->dbGeneralTableId = 2;
    click(nullptr, qPrintable(button));

    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QCOMPARE(rows(QStringLiteral("SELECT id, note FROM items ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("1"), null},
                                 {QStringLiteral("2"), QStringLiteral("done by \"me\"")},
                                 {QStringLiteral("3"), null}}));
}

void tst_QueryActions::failingStatementIsShown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // An UPDATE on a missing table fails at once, and the message names the table.
    QTest::newRow("statement") << QStringLiteral("btnRun")
                               << QStringLiteral("UPDATE nowhere SET v = 1")
                               << QStringLiteral("nowhere");
    // Not two rows shown as if they were the whole result.
    QTest::newRow("third row of a result")
        << QStringLiteral("btnFind")
        << QStringLiteral("SELECT json(CASE WHEN id = 3 THEN '{' ELSE '1' END), id FROM items "
                          "ORDER BY id")
        << QStringLiteral("malformed JSON");
}

void tst_QueryActions::failingStatementIsShown()
{
    QFETCH(QString, button);
    QFETCH(QString, sql);
    QFETCH(QString, message);

    control<TdbButton>(nullptr, qPrintable(button))->dbSQL = sql;
    click(nullptr, qPrintable(button));
    // Exactly one message carries the database error text. In the JSON row the grid keeps no ids
    // and an empty first data cell, although ids 1 and 2 evaluate without error.
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messageTexts().first().contains(message),
             qPrintable(m_f->host.messageTexts().first()));
    auto *grid = control<TdbStringGridEx>(nullptr, "grdResult");
    QVERIFY(grid->dbListId.isEmpty());
    QCOMPARE(grid->Cells(0, 1), QString());
}

void tst_QueryActions::showFormPreparesForm()
{
    // The save button was left pointing at a record; the shown form adds a new one instead.
    control<TdbButton>("frmShown", "btnSaveShown")->dbGeneralTableId = 1;
    // autoNames and both flags are set only inside the callback, and manualRan starts true so that
    // the test fails if the callback never ran.
    QStringList autoNames;
    bool manualRan = true;
    bool closedBySave = false;
    // grdAuto, which has dbAutoExecute, must already be filled when frmShown appears, while
    // grdManual must not have run its query.
    whenShown("frmShown", [&] {
        auto *grid = control<TdbStringGridEx>("frmShown", "grdAuto");
        for (int row = 1; row < grid->RowCount(); ++row)
            autoNames.append(grid->Cells(0, row));
        manualRan = !control<TdbStringGridEx>("frmShown", "grdManual")->dbListId.isEmpty();
        typeText(control<TdbEdit>("frmShown", "edShownName"), QStringLiteral("new one"));
        click("frmShown", "btnSaveShown");
        // Visibility is read before the callback returns, so the form must have closed as part of
        // the save.
        closedBySave = !form("frmShown")->isVisible();
    });
    click(nullptr, "btnShowForm");

    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    // The names are sorted because grdAuto's query sets no order.
    autoNames.sort();
    QCOMPARE(autoNames, (QStringList{QStringLiteral("a\"b"), QStringLiteral("other"),
                                     QStringLiteral("plain")}));
    QVERIFY(!manualRan);
    QVERIFY(closedBySave);
    // The new record gets id 4 and record 1 keeps its name, so the preset id 1 was discarded when
    // the form was shown.
    QCOMPARE(rows(QStringLiteral("SELECT id, name FROM items ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("a\"b")},
                                 {QStringLiteral("2"), QStringLiteral("plain")},
                                 {QStringLiteral("3"), QStringLiteral("other")},
                                 {QStringLiteral("4"), QStringLiteral("new one")}}));
}

void tst_QueryActions::showFormByExactName_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<bool>("shows");
    // Only the exact spelling of a dialog shows it. Another letter case, the main form and an
    // unknown name each do nothing and show no message.
    QTest::newRow("exact") << QStringLiteral("frmShown") << true;
    QTest::newRow("other letter case") << QStringLiteral("FRMSHOWN") << false;
    QTest::newRow("main window") << QStringLiteral("frmMain") << false;
    QTest::newRow("no such form") << QStringLiteral("frmNone") << false;
}

void tst_QueryActions::showFormByExactName()
{
    QFETCH(QString, formName);
    QFETCH(bool, shows);

    control<TdbButton>(nullptr, "btnShowForm")->dbFormName = formName;
    bool shown = false;
    whenShown("frmShown", [&] { shown = true; });
    click(nullptr, "btnShowForm");
    // Lets any queued show happen before shown is read.
    QCoreApplication::processEvents();

    QCOMPARE(shown, shows);
    // Naming frmMain must not hide or replace the main window.
    QVERIFY(m_main->isVisible());
    QVERIFY(m_f->host.messages.isEmpty());
}

void tst_QueryActions::closeFormFromNestedForm()
{
    bool innerClosed = false;
    bool outerOpenAfterInner = false;
    bool outerClosed = false;
    // The inner callback is registered inside the outer one, so it fires only when frmInner opens
    // from frmOuter. Closing frmInner must leave frmOuter open, and closing frmOuter must leave
    // the main window up.
    whenShown("frmOuter", [&] {
        whenShown("frmInner", [&] {
            click("frmInner", "btnCloseInner");
            innerClosed = !form("frmInner")->isVisible();
        });
        click("frmOuter", "btnShowInner");
        outerOpenAfterInner = form("frmOuter")->isVisible();
        click("frmOuter", "btnCloseOuter");
        outerClosed = !form("frmOuter")->isVisible();
    });
    click(nullptr, "btnShowOuter");

    QVERIFY(innerClosed);
    QVERIFY(outerOpenAfterInner);
    QVERIFY(outerClosed);
    QVERIFY(m_main->isVisible());
    QVERIFY(m_f->host.messages.isEmpty());
}

CORVINA_TEST(tst_QueryActions)
#include "tst_queryActions.moc"
