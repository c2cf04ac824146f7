/*
 * Exercises the new, show, save and delete record buttons of a master-detail test project by
 * clicking them, then checks the SQLite rows, the masters grid and the host's message list. init
 * starts the project from the embedded table and form descriptions. Tests open frmMaster,
 * frmDetail, frmFlag or frmStrict through a main-window button and do their typing and saving in
 * whenShown callbacks, which nest when a detail form is opened from a master. Button record ids
 * and grid ids are read back after these actions. sampleContactForm replaces the project with a
 * separate sample project and database.
 */
#include "ProjectTest.h"

#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include "runtime/controls/dbPictureControls.h"

#include <QApplication>
#include <QClipboard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <functional>

namespace {

// masters has a BOOLEAN flag and a link to kinds, and details links to masters. strict's must
// column is the one rejectedInsertKeepsForm expects to fail with a NOT NULL error when it is left
// empty.
const QByteArray tablesIni = "[kinds]\r\nisdictionary=1\r\n-name=TEXT\r\n"
                             "[masters]\r\nisdictionary=0\r\n_name=TEXT\r\n_note=TEXT\r\n"
                             "_flag=BOOLEAN\r\n>id_kinds=kinds\r\n"
                             "[details]\r\nisdictionary=0\r\n^id_masters=masters\r\n"
                             "_title=TEXT\r\n"
                             "[strict]\r\nisdictionary=0\r\n-must=TEXT\r\n_other=TEXT\r\n";

// btnDeleteAsk names its grid in upper case and still deletes from grdMasters, so result controls
// are matched without regard to letter case. btnShowMissing and btnDeleteMissing name a grid that
// does not exist. btnNewDetail opens frmDetail from a master, and btnNewFromStrict does the same
// from a form whose save can fail.
const QByteArray formsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Main" Width="700" Height="400">
    <TdbStringGrid Name="grdMasters" Left="0" Top="0" Width="500" Height="300"
      dbGeneralTable="masters" dbListFields="masters.name,masters.note"
      dbListFieldsNames="Name,Note" dbAutoExecute="True"/>
    <TdbButton Name="btnNew" Left="510" Top="0" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmMaster"/>
    <TdbButton Name="btnShow" Left="510" Top="30" Width="80" Height="25"
      dbActionType="adbShowRecord" dbFormName="frmMaster" dbResultControl="grdMasters"/>
    <TdbButton Name="btnDelete" Left="510" Top="60" Width="80" Height="25"
      dbActionType="adbDelete" dbResultControl="grdMasters"/>
    <TdbButton Name="btnDeleteAsk" Left="510" Top="90" Width="80" Height="25"
      dbActionType="adbDelete" dbResultControl="GRDMASTERS" dbConfirmDelete="True"/>
    <TdbButton Name="btnShowMissing" Left="510" Top="120" Width="80" Height="25"
      dbActionType="adbShowRecord" dbFormName="frmMaster" dbResultControl="grdNone"/>
    <TdbButton Name="btnDeleteMissing" Left="510" Top="150" Width="80" Height="25"
      dbActionType="adbDelete" dbResultControl="grdNone"/>
    <TdbButton Name="btnNewFlag" Left="510" Top="180" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmFlag"/>
    <TdbButton Name="btnNewStrict" Left="510" Top="210" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmStrict"/>
  </frmMain>
  <frmMaster Caption="Master" Width="500" Height="300">
    <TdbEdit Name="edName" Left="8" Top="8" Width="200" Height="21"
      dbTable="masters" dbField="name"/>
    <TdbMemo Name="mmNote" Left="8" Top="38" Width="200" Height="21"
      dbTable="masters" dbField="note"/>
    <TdbComboBox Name="cbKind" Left="8" Top="68" Width="200" Height="21"
      dbTable="kinds" dbField="name"/>
    <TdbStringGrid Name="grdDetails" Left="8" Top="100" Width="300" Height="150"
      dbGeneralTable="details" dbListFields="details.title" dbListFieldsNames="Title"/>
    <TdbButton Name="btnSave" Left="320" Top="8" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="masters"
      dbListControls="edName,mmNote,cbKind,"/>
    <TdbButton Name="btnNewDetail" Left="320" Top="38" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmDetail"/>
  </frmMaster>
  <frmDetail Caption="Detail" Width="300" Height="200">
    <TdbEdit Name="edTitle" Left="8" Top="8" Width="200" Height="21"
      dbTable="details" dbField="title"/>
    <TdbButton Name="btnSaveDetail" Left="8" Top="40" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="details" dbListControls="edTitle,"/>
  </frmDetail>
  <frmFlag Caption="Flag" Width="300" Height="200">
    <TdbEdit Name="edFlagName" Left="8" Top="8" Width="200" Height="21"
      dbTable="masters" dbField="name"/>
    <TdbCheckBox Name="chkFlag" Left="8" Top="40" Width="100" Height="17"
      dbTable="masters" dbField="flag"/>
    <TdbButton Name="btnSaveFlag" Left="8" Top="70" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="masters" dbListControls="edFlagName,chkFlag,"/>
  </frmFlag>
  <frmStrict Caption="Strict" Width="300" Height="200">
    <TdbEdit Name="edMust" Left="8" Top="8" Width="200" Height="21"
      dbTable="strict" dbField="must"/>
    <TdbEdit Name="edOther" Left="8" Top="38" Width="200" Height="21"
      dbTable="strict" dbField="other"/>
    <TdbButton Name="btnSaveStrict" Left="8" Top="70" Width="80" Height="25"
      dbActionType="adbSaveRecord" dbGeneralTable="strict" dbListControls="edMust,edOther,"/>
    <TdbButton Name="btnNewFromStrict" Left="8" Top="100" Width="80" Height="25"
      dbActionType="adbNewRecord" dbFormName="frmDetail"/>
  </frmStrict>
</main>
)xml";

} // namespace

class tst_RecordActions : public ProjectTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newRecordInsertsAndRefreshes();
    void nothingToAdd_data();
    void nothingToAdd();
    void textsStoredAsTyped_data();
    void textsStoredAsTyped();
    void rejectedInsertKeepsForm();
    void showRecordUpdatesThatRecord();
    void typingIntoShownRecordAppends();
    void closingWithoutSaveKeepsGrid();
    void deleteRecord_data();
    void deleteRecord();
    void deleteWithoutSelection();
    void missingResultGrid_data();
    void missingResultGrid();
    void newDetailSavesMasterFirst();
    void emptyAutoSaveStops_data();
    void emptyAutoSaveStops();
    void sampleContactForm();
    void longTextComesBackWhole();

};

void tst_RecordActions::init()
{
    startProject(tablesIni, formsXml);
}

void tst_RecordActions::cleanup()
{
    // Cleared first because it points into a window that m_f owns.
    m_main = nullptr;
    m_f.reset();
}

void tst_RecordActions::newRecordInsertsAndRefreshes()
{
    // The kinds rows and FillDictionaries fill cbKind, but it is left unselected, so id_kinds
    // stays NULL. flag is NULL too, because frmMaster has no check box.
    execute(QStringLiteral("INSERT INTO kinds (name) VALUES ('A'), ('B')"));
    m_main->FillDictionaries(QString());
    bool stayedOpen = true;
    whenShown("frmMaster", [&] {
        typeText(control<TdbEdit>("frmMaster", "edName"), QStringLiteral("Alpha"));
        typeText(control<TdbMemo>("frmMaster", "mmNote"), QStringLiteral("first"));
        click("frmMaster", "btnSave");
        // Pending events run before visibility is read, and by then the save must have closed the
        // form.
        QCoreApplication::processEvents();
        stayedOpen = form("frmMaster")->isVisible();
    });
    click(nullptr, "btnNew");
    QVERIFY(m_f->host.messages.isEmpty());
    QVERIFY(!stayedOpen);
    QCOMPARE(rows(QStringLiteral("SELECT name, note, flag, id_kinds FROM masters")),
             (QList<QStringList>{{"Alpha", "first", "<NULL>", "<NULL>"}}));
    // The grid shows the new row without an explicit dbExecute here, so the save refreshed it.
    auto *grid = control<TdbStringGridEx>(nullptr, "grdMasters");
    QCOMPARE(grid->dbListId.size(), 1);
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("Alpha"));
}

void tst_RecordActions::nothingToAdd_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("formName");
    QTest::addColumn<QByteArray>("save");
    QTest::addColumn<int>("inserted");
    // An empty frmMaster, with only text boxes, a combo and a grid, gives an Error message and no
    // row. frmFlag's unchecked box still supplies 0, so a row with a NULL name and flag 0 is
    // inserted.
    QTest::newRow("text, combo and grid only") << QByteArray("btnNew") << QByteArray("frmMaster")
                                               << QByteArray("btnSave") << 0;
    QTest::newRow("a check box always gives a column")
        << QByteArray("btnNewFlag") << QByteArray("frmFlag") << QByteArray("btnSaveFlag") << 1;
}

void tst_RecordActions::nothingToAdd()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, formName);
    QFETCH(QByteArray, save);
    QFETCH(int, inserted);
    // The save is clicked at once, with nothing typed.
    whenShown(formName.constData(), [&] { click(formName.constData(), save.constData()); });
    click(nullptr, button.constData());
    const auto found = rows(QStringLiteral("SELECT name, flag FROM masters"));
    QCOMPARE(found.size(), inserted);
    if (inserted) {
        QVERIFY(m_f->host.messages.isEmpty());
        QCOMPARE(found.first(), (QStringList{"<NULL>", "0"}));
    } else {
        QCOMPARE(m_f->host.messageTexts(), QStringList{"No data to add."});
        QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Error"));
    }
}

void tst_RecordActions::textsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Quotes, LIKE wildcards and a statement fragment must come back unchanged, and the masters
    // table must still exist afterwards, so the typed text was not run as SQL.
    const QStringList same{"id", "name", "\"quoted\"", "it's", "%", "_",
                           "a\"; DROP TABLE customers; --"};
    for (const QString &text : same)
        QTest::newRow(qPrintable(text)) << text << text;
    // Cyrillic letters are expected upper-case in the table, unlike the Latin rows above, which
    // are stored as typed.
    QTest::newRow("Cyrillic is stored upper-case")
        << QStringLiteral("Петров") << QStringLiteral("ПЕТРОВ");
    // Longer than a line edit holds: the memo takes it.
    QTest::newRow("100 KB in a memo") << QString(100 * 1024, QLatin1Char('x')) << QString();
}

void tst_RecordActions::textsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // An empty expected value means the stored text equals the typed text, as in the 100 KB row.
    if (stored.isEmpty())
        stored = typed;
    // Texts over 1000 characters go into the memo through setText instead of being typed key by
    // key, and are then read from note instead of name.
    const bool inMemo = typed.size() > 1000;
    whenShown("frmMaster", [&] {
        if (inMemo)
            control<TdbMemo>("frmMaster", "mmNote")->setText(typed);
        else
            typeText(control<TdbEdit>("frmMaster", "edName"), typed);
        click("frmMaster", "btnSave");
    });
    click(nullptr, "btnNew");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    const QString column = inMemo ? QStringLiteral("note") : QStringLiteral("name");
    QCOMPARE(rows(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM masters")),
             QList<QStringList>{{stored}});
    // sqlite_master still listing masters shows that the DROP fragment had no effect.
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='masters'")),
             QList<QStringList>{{"1"}});
}

void tst_RecordActions::rejectedInsertKeepsForm()
{
    QString kept;
    bool stayedOpen = false;
    whenShown("frmStrict", [&] {
        // Only edOther is filled, so the INSERT leaves must empty and fails.
        typeText(control<TdbEdit>("frmStrict", "edOther"), QStringLiteral("typed"));
        click("frmStrict", "btnSaveStrict");
        // After the rejected save the form is still visible and keeps the typed text, so it can be
        // corrected and saved again.
        stayedOpen = form("frmStrict")->isVisible();
        kept = control<TdbEdit>("frmStrict", "edOther")->text();
    });
    click(nullptr, "btnNewStrict");
    QVERIFY(stayedOpen);
    QCOMPARE(kept, QStringLiteral("typed"));
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messages.first().text.contains(QLatin1String("NOT NULL")),
             qPrintable(m_f->host.messages.first().text));
    // The failed INSERT left no row, and no hint text remains on the form.
    QVERIFY(rows(QStringLiteral("SELECT * FROM strict")).isEmpty());
    QVERIFY(form("frmStrict")->Hint.isEmpty());
}

void tst_RecordActions::showRecordUpdatesThatRecord()
{
    // Explicit ids let setDbItemID pick record 2.
    execute(QStringLiteral("INSERT INTO masters (id, name, note) VALUES (1, 'one', 'n1'), "
                          "(2, 'two', 'n2'), (3, 'three', 'n3')"));
    auto *grid = control<TdbStringGridEx>(nullptr, "grdMasters");
    grid->dbExecute();
    // Selects record 2 in the grid, which btnShow then opens in frmMaster.
    grid->setDbItemID(2);
    whenShown("frmMaster", [&] {
        auto *name = control<TdbEdit>("frmMaster", "edName");
        // The form opens filled with record 2's values, so the name is cleared before typing. The
        // cleared memo is expected to store NULL, not an empty string.
        name->clear();
        typeText(name, QStringLiteral("TWO"));
        control<TdbMemo>("frmMaster", "mmNote")->clear();
        click("frmMaster", "btnSave");
    });
    click(nullptr, "btnShow");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QCOMPARE(rows(QStringLiteral("SELECT id, name, note FROM masters ORDER BY id")),
             (QList<QStringList>{{"1", "one", "n1"}, {"2", "TWO", "<NULL>"},
                                 {"3", "three", "n3"}}));
    // TWO is accepted in either of the first two data rows, because the grid's query sets no
    // order.
    QVERIFY(grid->Cells(0, 1) == QLatin1String("TWO") || grid->Cells(0, 2) == "TWO");
}

// The form opens with the caret after the first field's text: the first key adds to it.
void tst_RecordActions::typingIntoShownRecordAppends()
{
    execute(QStringLiteral("INSERT INTO masters (id, name) VALUES (1, 'one')"));
    auto *grid = control<TdbStringGridEx>(nullptr, "grdMasters");
    grid->dbExecute();
    grid->setDbItemID(1);
    QWidget *focused = nullptr;
    whenShown("frmMaster", [&] {
        // The focus widget is read before anything is typed. If nothing has focus the callback
        // returns early, and the comparison below then fails.
        focused = form("frmMaster")->focusWidget();
        if (!focused)
            return;
        typeText(focused, QStringLiteral("s"));
        click("frmMaster", "btnSave");
    });
    click(nullptr, "btnShow");
    QCOMPARE(focused, control<TdbEdit>("frmMaster", "edName"));
    // The typed s follows "one" instead of replacing it.
    QCOMPARE(rows(QStringLiteral("SELECT name FROM masters")), QList<QStringList>{{"ones"}});
}

void tst_RecordActions::closingWithoutSaveKeepsGrid()
{
    execute(QStringLiteral("INSERT INTO masters (id, name) VALUES (1, 'one')"));
    auto *grid = control<TdbStringGridEx>(nullptr, "grdMasters");
    grid->dbExecute();
    // Behind the grid's back: only a re-run would show it.
    execute(QStringLiteral("INSERT INTO masters (id, name) VALUES (2, 'two')"));
    bool shown = false;
    whenShown("frmMaster", [&] { shown = true; });
    click(nullptr, "btnShow");
    QVERIFY(shown);
    // The form closed without a save, so the grid was not re-run and still lists only id 1, not
    // the row inserted after dbExecute.
    QCOMPARE(grid->dbListId, QStringList{"1"});
}

void tst_RecordActions::deleteRecord_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("questions");
    // Each row gives the button, the queued answer to a confirmation, the master ids expected to
    // remain and the number of messages shown.
    QTest::newRow("without confirmation") << QByteArray("btnDelete")
                                          << int(platform::Answer::Yes) << QStringList{"1", "3"}
                                          << 0;
    QTest::newRow("confirmed") << QByteArray("btnDeleteAsk") << int(platform::Answer::Yes)
                               << QStringList{"1", "3"} << 1;
    // Answering No keeps all three masters and the detail of master 2.
    QTest::newRow("No keeps the row") << QByteArray("btnDeleteAsk") << int(platform::Answer::No)
                                      << QStringList{"1", "2", "3"} << 1;
}

void tst_RecordActions::deleteRecord()
{
    QFETCH(QByteArray, button);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(int, questions);
    execute(QStringLiteral("INSERT INTO masters (id, name) VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
    // This detail of master 2 is expected to disappear along with its master, and to stay when the
    // delete is declined.
    execute(QStringLiteral("INSERT INTO details (id_masters, title) VALUES (2, 'gone too')"));
    auto *grid = control<TdbStringGridEx>(nullptr, "grdMasters");
    grid->dbExecute();
    grid->setDbItemID(2);
    // The queued answer is consumed only by a confirmation, so btnDelete, which asks nothing,
    // leaves it unused.
    m_f->host.messageAnswers.push_back(platform::Answer(answer));
    click(nullptr, button.constData());
    QCOMPARE(m_f->host.messages.size(), questions);
    if (questions) {
        QCOMPARE(m_f->host.messages.first().text,
                 QStringLiteral("Are you sure you want to delete the record?"));
        QCOMPARE(m_f->host.messages.first().buttons, platform::Buttons::YesNo);
    }
    QStringList ids;
    for (const QStringList &row : rows(QStringLiteral("SELECT id FROM masters ORDER BY id")))
        ids.append(row.first());
    QCOMPARE(ids, left);
    // The grid is refreshed to the same ids as the table.
    QCOMPARE(grid->dbListId, left);
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM details")).first().first(),
             left.contains("2") ? QStringLiteral("1") : QStringLiteral("0"));
}

void tst_RecordActions::deleteWithoutSelection()
{
    // The grid was never executed and has no selection, so the delete reports an Information
    // message and runs nothing.
    click(nullptr, "btnDelete");
    QCOMPARE(m_f->host.messageTexts(), QStringList{"Entry to be deleted is not selected."});
    QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Information"));
    QCOMPARE(m_f->host.messages.first().icon, platform::Icon::Information);
}

void tst_RecordActions::missingResultGrid_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("show") << QByteArray("btnShowMissing");
    QTest::newRow("delete") << QByteArray("btnDeleteMissing");
}

void tst_RecordActions::missingResultGrid()
{
    QFETCH(QByteArray, button);
    execute(QStringLiteral("INSERT INTO masters (id, name) VALUES (1, 'a')"));
    bool shown = false;
    whenShown("frmMaster", [&] { shown = true; });
    click(nullptr, button.constData());
    // A missing result grid gives one Error-captioned message naming it, shown with the
    // Information icon. It neither opens frmMaster nor deletes the row.
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY(m_f->host.messages.first().text.contains(QLatin1String("grdNone")));
    QCOMPARE(m_f->host.messages.first().caption, QStringLiteral("Error"));
    QCOMPARE(m_f->host.messages.first().icon, platform::Icon::Information);
    // Lets a queued show run, so that a form opened late would still be caught.
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM masters")).first().first(), "1");
}

void tst_RecordActions::newDetailSavesMasterFirst()
{
    bool masterOpen = false;
    QList<QStringList> afterDetail;
    QStringList detailGrid;
    whenShown("frmMaster", [&] {
        typeText(control<TdbEdit>("frmMaster", "edName"), QStringLiteral("Boss"));
        // frmDetail's callback is nested so that it runs only when btnNewDetail opens it from the
        // unsaved master.
        whenShown("frmDetail", [&] {
            typeText(control<TdbEdit>("frmDetail", "edTitle"), QStringLiteral("Task"));
            click("frmDetail", "btnSaveDetail");
        });
        click("frmMaster", "btnNewDetail");
        // Opening the detail form must save the master first, so the detail row links to Boss and
        // frmMaster stays open.
        masterOpen = form("frmMaster")->isVisible();
        afterDetail = rows(QStringLiteral(
            "SELECT m.name, d.title FROM details d LEFT JOIN masters m ON m.id = d.id_masters"));
        // grdDetails on the master already lists the new detail when control returns from the
        // detail form.
        auto *grid = control<TdbStringGridEx>("frmMaster", "grdDetails");
        for (int row = 1; row < grid->RowCount(); ++row)
            detailGrid.append(grid->Cells(0, row));
        // A second save of the same form updates the record the first one inserted.
        control<TdbMemo>("frmMaster", "mmNote")->setText(QStringLiteral("later"));
        click("frmMaster", "btnSave");
    });
    click(nullptr, "btnNew");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QVERIFY(masterOpen);
    QCOMPARE(afterDetail, (QList<QStringList>{{"Boss", "Task"}}));
    QCOMPARE(detailGrid, QStringList{"Task"});
    // There is still one master row, now with the later note, so the second save updated the
    // record rather than inserting again.
    QCOMPARE(rows(QStringLiteral("SELECT name, note FROM masters")),
             (QList<QStringList>{{"Boss", "later"}}));
}

void tst_RecordActions::emptyAutoSaveStops_data()
{
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<QByteArray>("formName");
    QTest::addColumn<QByteArray>("newDetail");
    QTest::addColumn<QByteArray>("save");
    QTest::addColumn<QByteArray>("typeInto");
    QTest::addColumn<QString>("message");
    // In both rows the automatic save of the master before frmDetail opens fails. A blank
    // frmMaster gives the no-data message, and frmStrict with only edOther filled breaks NOT NULL.
    QTest::newRow("nothing to add") << QByteArray("btnNew") << QByteArray("frmMaster")
                                    << QByteArray("btnNewDetail") << QByteArray("btnSave")
                                    << QByteArray() << QStringLiteral("No data to add.");
    QTest::newRow("rejected statement")
        << QByteArray("btnNewStrict") << QByteArray("frmStrict") << QByteArray("btnNewFromStrict")
        << QByteArray("btnSaveStrict") << QByteArray("edOther") << QStringLiteral("NOT NULL");
}

void tst_RecordActions::emptyAutoSaveStops()
{
    QFETCH(QByteArray, opener);
    QFETCH(QByteArray, formName);
    QFETCH(QByteArray, newDetail);
    QFETCH(QByteArray, save);
    QFETCH(QByteArray, typeInto);
    QFETCH(QString, message);
    // An insert elsewhere, which the connection's last insert id would name.
    execute(QStringLiteral("INSERT INTO masters (name) VALUES ('other')"));
    const char *f = formName.constData();
    bool detailShown = false;
    int parentId = 0;
    int savedId = 0;
    // typeInto names the field to fill, and an empty value leaves the form blank.
    whenShown(f, [&] {
        if (!typeInto.isEmpty())
            typeText(control<TdbEdit>(f, typeInto.constData()), QStringLiteral("x"));
        whenShown("frmDetail", [&] { detailShown = true; });
        click(f, newDetail.constData());
        QCoreApplication::processEvents();
        // The ids are read while the form is still open, after the failed automatic save.
        parentId = control<TdbButton>(f, newDetail.constData())->dbParentTableId;
        savedId = control<TdbButton>(f, save.constData())->dbGeneralTableId;
    });
    click(nullptr, opener.constData());
    QVERIFY(!detailShown);
    QCOMPARE(m_f->host.messages.size(), 1);
    QVERIFY2(m_f->host.messages.first().text.contains(message),
             qPrintable(m_f->host.messages.first().text));
    // Both ids stay at -1 rather than taking the id of the unrelated row. No detail, strict or new
    // master row exists, so only the seeded master is counted.
    QCOMPARE(parentId, -1);
    QCOMPARE(savedId, -1);
    QVERIFY(rows(QStringLiteral("SELECT * FROM details")).isEmpty());
    QVERIFY(rows(QStringLiteral("SELECT * FROM strict")).isEmpty());
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM masters")).first().first(), "1");
}

void tst_RecordActions::sampleContactForm()
{
    // A fresh database for the sample's tables.
    m_f->windows.reset();
    // The windows are released first, then the old database file is removed and its removal
    // asserted, before the sample project is copied and started.
    QVERIFY(QFile::remove(m_f->path(QStringLiteral("sqlite.db"))));
    m_f->copySampleProject();
    // m_main must point at the new main window, because cleanup and the helpers use it.
    m_main = &m_f->start();
    // The category and city rows with id 1 are what the saved contact is expected to link to.
    execute(QStringLiteral("INSERT INTO categories (id, title) VALUES (1, 'FRIENDS')"));
    execute(QStringLiteral("INSERT INTO cities (id, name) VALUES (1, 'PARIS')"));
    m_main->FillDictionaries(QString());
    bool callShown = false;
    QString callParent;
    whenShown("frmContact", [&] {
        typeText(control<TdbEdit>("frmContact", "edLastName"), QStringLiteral("Smith"));
        // Index 1 is expected to pick the city with id 1.
        control<TdbComboBox>("frmContact", "cbContactCity")->setCurrentIndex(1);
        // The contact is written first, so that the call has one to belong to.
        whenShown("frmCall", [&] {
            callShown = true;
            // The call's save button is read for its parent table, which must be contacts.
            callParent = control<TdbButton>("frmCall", "btnSaveCall")->dbParentTable;
        });
        click("frmContact", "btnNewCall");
        click("frmContact", "btnSaveContact");
    });
    click(nullptr, "btnNewContact");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QVERIFY(callShown);
    QCOMPARE(callParent, QStringLiteral("contacts"));
    // One contact row is expected, with the chosen city, category 1, active 1 and record_count 1.
    QCOMPARE(rows(QStringLiteral("SELECT last_name, id_cities, id_categories, active, "
                                 "record_count FROM contacts")),
             (QList<QStringList>{{"Smith", "1", "1", "1", "1"}}));
    // The main grid shows the saved contact in its first data row.
    QCOMPARE(control<TdbStringGridEx>(nullptr, "grdContacts")->Cells(0, 1),
             QStringLiteral("Smith"));
}

// 100 KB pasted into an edit box is stored and shown again whole, past Qt's 32,767 characters.
void tst_RecordActions::longTextComesBackWhole()
{
    QString longText;
    // Numbered lines are repeated and then cut to exactly 100 * 1024 characters, which gives
    // 102400 characters of varied text with no single quote, so it can be spliced into the SQL
    // literal below.
    for (int i = 0; longText.size() < 100 * 1024; ++i)
        longText += QStringLiteral("line %1 of a long text; ").arg(i);
    longText.truncate(100 * 1024);
    whenShown("frmMaster", [&] {
        auto *name = control<TdbEdit>("frmMaster", "edName");
        QApplication::clipboard()->setText(longText);
        name->setFocus();
        // Pasting with Ctrl+V goes through the edit's own input handling, unlike setText, and the
        // full length must survive it.
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text().size(), longText.size());
        click("frmMaster", "btnSave");
    });
    click(nullptr, "btnNew");
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    // length(name) and an equality test run in SQL check that the stored text is whole, giving
    // 102400 and 1.
    QCOMPARE(rows(QStringLiteral("SELECT length(name), name = '") + longText
                  + QStringLiteral("' FROM masters")),
             (QList<QStringList>{{QString::number(longText.size()), "1"}}));

    auto *grid = control<TdbStringGridEx>(nullptr, "grdMasters");
    // Selects the new record by its id from the grid, so that btnShow reopens it.
    grid->setDbItemID(grid->dbListId.first().toInt());
    QString shown;
    whenShown("frmMaster", [&] { shown = control<TdbEdit>("frmMaster", "edName")->text(); });
    click(nullptr, "btnShow");
    // The loaded text must match the pasted one in both length and content.
    QCOMPARE(shown.size(), longText.size());
    QVERIFY(shown == longText);

    // The other line boxes take it whole too, and so does an edit whose mask was taken away.
    TdbEdit unmasked;
    // Setting and then clearing a mask must leave the edit able to hold the full text again.
    unmasked.setEditMask(QStringLiteral("000;1;_"));
    unmasked.setEditMask(QString());
    TdbEditCount counter;
    TdbFileToDatabase file;
    // Each box is checked on its own: setText, then a comparison with the full length.
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{&unmasked, &counter, &file}) {
        box->setText(longText);
        QCOMPARE(box->text().size(), longText.size());
    }
}

CORVINA_TEST(tst_RecordActions)
#include "tst_recordActions.moc"
