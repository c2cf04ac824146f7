/*
 * Checks how the runtime fills forms from the database: FillDictionaries fills the look-up combo
 * boxes, while FillForm and FillForm2 load one record into the modal person form and point its
 * buttons at that record. showPerson arms a zero-time timer before calling FillForm, so the checks
 * run while the form is shown modally; a scope guard then sets Hint and rejects the form, and
 * FillForm returns that hint. init only prepares the project, so each test calls start first,
 * which aborts if start-up reported anything. The component helper stops the run on a misspelled
 * name instead of dereferencing null.
 */
#include "ProjectTest.h"

#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/TestMain.h"

#include <QScopeGuard>
#include <QTimer>

namespace {

// city is a dictionary whose calculated label appends "!" to the name. person has a counter
// starting at 1 and a plain link to city. call has a cascading link to person.
const QByteArray tablesIni = "[city]\r\nisdictionary=1\r\n-name=TEXT\r\n_code=TEXT\r\n"
                             "_founded=DATE\r\n%label=name || '!'\r\n"
                             "[person]\r\nisdictionary=0\r\n*record_count=1\r\n-last=TEXT\r\n"
                             "_note=TEXT\r\n_active=BOOLEAN\r\n_born=DATE\r\n>id_city=city\r\n"
                             "[call]\r\nisdictionary=0\r\n^id_person=person\r\n-subject=TEXT\r\n";

// The main form holds the look-up lists, the second form edits a person.
const QByteArray formsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmStart Caption="Start" Width="500" Height="300">
    <TdbComboBox Name="cbName" Left="8" Top="8" Width="120" Height="21" dbTable="city" dbField="name"/>
    <TdbComboBox Name="cbTemplate" Left="8" Top="40" Width="120" Height="21" dbTable="city" dbField="{Name} - {CODE}" dbDefaultID="1" dbSort="True"/>
    <TdbComboBox Name="cbCalculated" Left="8" Top="72" Width="120" Height="21" dbTable="city" dbField="{label}" dbSort="True"/>
    <TdbComboBox Name="cbOtherSpelling" Left="8" Top="104" Width="120" Height="21" dbTable="City" dbField="name"/>
    <TdbComboBox Name="cbNoField" Left="8" Top="136" Width="120" Height="21" dbTable="city"/>
    <TdbButton Name="btnShow" Left="200" Top="8" Width="80" Height="25" dbActionType="adbShowRecord" dbGeneralTable="person" dbFormName="frmPerson"/>
  </frmStart>
  <frmPerson Caption="Person" Width="500" Height="400">
    <TdbEdit Name="edLast" Left="8" Top="8" Width="120" Height="21" dbTable="person" dbField="last"/>
    <TdbMemo Name="meNote" Left="8" Top="40" Width="120" Height="60" dbTable="person" dbField="note"/>
    <TdbCheckBox Name="chkActive" Left="8" Top="110" Width="120" Height="17" dbTable="person" dbField="active"/>
    <TdbDateTimePicker Name="dtpBorn" Left="8" Top="140" Width="120" Height="21" dbTable="person" dbField="born" dbCalendarControl="calBorn"/>
    <TdbDateTimePicker Name="dtpFounded" Left="8" Top="260" Width="120" Height="21" dbTable="city" dbField="founded"/>
    <TdbMonthCalendar Name="calBorn" Left="8" Top="290" Width="160" Height="100"/>
    <TdbComboBox Name="cbCity" Left="8" Top="170" Width="120" Height="21" dbTable="city" dbField="name"/>
    <TdbEdit Name="edCityCode" Left="8" Top="200" Width="120" Height="21" dbTable="city" dbField="code"/>
    <TdbEditCount Name="ecCount" Left="8" Top="230" Width="120" Height="21" dbTable="person"/>
    <TdbButton Name="btnSave" Left="200" Top="8" Width="80" Height="25" dbActionType="adbSaveRecord" dbGeneralTable="person"/>
    <TdbButton Name="btnNew" Left="200" Top="40" Width="80" Height="25" dbActionType="adbNewRecord" dbGeneralTable="call"/>
    <TdbButton Name="btnReport" Left="200" Top="72" Width="80" Height="25" dbActionType="adbReport"/>
    <TdbButton Name="btnClose" Left="200" Top="104" Width="80" Height="25" dbActionType="adbCloseForm"/>
    <TdbStringGrid Name="grdCalls" Left="200" Top="140" Width="280" Height="200" dbGeneralTable="call" dbListFields="call.subject" dbListFieldsNames="Subject"/>
  </frmPerson>
</main>
)xml";

template <typename T> T *component(TFormOwner &form, const char *name)
{
    T *found = form.Components.FindAs<T>(QString::fromLatin1(name));
    // qFatal ends the run, so the callers never see a null pointer.
    if (!found)
        qFatal("no component %s", name);
    return found;
}

QStringList itemTexts(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

} // namespace

class tst_FillForm : public ProjectTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lookUpLists();
    void refillOneTable();
    void loadRecord_data();
    void loadRecord();
    void missingRecordResetsTheForm();
    void noSuchForm();
    void pointButtonsAtSavedRecord();

private:
    TfrmMainCorvinaRun &start();
    // Shows record `id` in the person form, runs `inspect` on the shown form, closes it.
    QString showPerson(int id, const std::function<void(TRunForm &)> &inspect);
};

void tst_FillForm::init()
{
    prepareProject(tablesIni, formsXml);
}

void tst_FillForm::cleanup()
{
    m_main = nullptr;
    m_f.reset();
}

TfrmMainCorvinaRun &tst_FillForm::start()
{
    // m_main is set here so that showPerson and the ProjectTest helpers can reach the main window.
    m_main = &m_f->start();
    if (!m_f->host.messages.isEmpty())
        qFatal("start-up: %s", qPrintable(m_f->host.messageTexts().join('|')));
    return *m_main;
}

QString tst_FillForm::showPerson(int id, const std::function<void(TRunForm &)> &inspect)
{
    TRunForm *form = ProjectTest::form("frmPerson");
    bool shown = false;
    // Queued with a zero delay, the lambda runs only once FillForm's modal loop processes events.
    // At that point the form should already be visible.
    QTimer::singleShot(0, form, [&] {
        // Closed even when a check fails, so that no test waits on the modal form.
        const auto close = qScopeGuard([form] {
            // FillForm is expected to return this Hint, so showPerson can report it to the caller.
            form->Hint = QStringLiteral("person");
            form->reject();
        });
        shown = form->isVisible();
        inspect(*form);
    });
    TdbButton *show = component<TdbButton>(*m_main, "btnShow");
    // Blocks until the queued lambda rejects the form.
    const QString hint = m_main->FillForm(id, show);
    if (!shown)
        qWarning("the form was not shown modally");
    // When the form was never shown the hint is dropped, so callers comparing it with "person"
    // fail.
    return shown ? hint : QString();
}

void tst_FillForm::lookUpLists()
{
    TfrmMainCorvinaRun &main = start();
    execute(QStringLiteral("INSERT INTO city (id, name, code) VALUES (1, 'ЛЬВІВ', 'L'), "
                        "(2, 'Berlin', 'B'), (3, 'Amsterdam', 'A')"));
    // An empty table name refills every list.
    main.FillDictionaries(QString());

    // The empty item first, then one per record in table order; non-Latin text capitalised.
    auto *name = component<TdbComboBox>(main, "cbName");
    QCOMPARE(itemTexts(*name),
             QStringList({QString(), QStringLiteral("Львів"), QStringLiteral("Berlin"),
                          QStringLiteral("Amsterdam")}));
    // The empty item has id -1; the others carry their record ids as text.
    QCOMPARE(name->ids(), QStringList({"-1", "1", "2", "3"}));
    // dbDefaultID 0 is the empty item.
    QCOMPARE(name->currentIndex(), 0);
    // The empty item reports -1 as its record id.
    QCOMPARE(name->dbItemID(), -1);

    // A template, sorted by its fields; dbDefaultID 1 is the first record of the list. A text
    // with non-Latin letters is lowered as a whole, the template's own letters too.
    auto *templ = component<TdbComboBox>(main, "cbTemplate");
    QCOMPARE(itemTexts(*templ),
             QStringList({QString(), QStringLiteral("Amsterdam - A"), QStringLiteral("Berlin - B"),
                          QStringLiteral("Львів - l")}));
    // dbDefaultID 1 selects index 1, which after sorting is Amsterdam with id 3.
    QCOMPARE(templ->currentIndex(), 1);
    QCOMPARE(templ->dbItemID(), 3);

    // Only calculated fields: nothing to sort by, so table order.
    QCOMPARE(itemTexts(*component<TdbComboBox>(main, "cbCalculated")),
             QStringList({QString(), QStringLiteral("Львів!"), QStringLiteral("Berlin!"),
                          QStringLiteral("Amsterdam!")}));
    // Without a field the list stays empty.
    QCOMPARE(component<TdbComboBox>(main, "cbNoField")->count(), 0);
    // A box of the same field on another form shows the same list, at its own default.
    auto *city = component<TdbComboBox>(*form("frmPerson"), "cbCity");
    // The two boxes show the same city name field, so their items and ids must match.
    QCOMPARE(itemTexts(*city), itemTexts(*name));
    QCOMPARE(city->ids(), name->ids());
    QCOMPARE(city->currentIndex(), 0);
    QVERIFY(m_f->host.messages.isEmpty());
}

void tst_FillForm::refillOneTable()
{
    TfrmMainCorvinaRun &main = start();
    // Only the empty item was there at start-up, so each list of the city table now holds 2 items.
    execute(QStringLiteral("INSERT INTO city (name, code) VALUES ('Rome', 'R')"));
    main.FillDictionaries(QStringLiteral("city"));
    QCOMPARE(component<TdbComboBox>(main, "cbName")->count(), 2);
    QCOMPARE(component<TdbComboBox>(*form("frmPerson"), "cbCity")->count(), 2);
    // "City" is another spelling: that list keeps what start-up gave it.
    QCOMPARE(component<TdbComboBox>(main, "cbOtherSpelling")->count(), 1);

    // Refilling another table leaves the city lists as they were.
    main.FillDictionaries(QStringLiteral("person"));
    QCOMPARE(component<TdbComboBox>(main, "cbName")->count(), 2);
    main.FillDictionaries(QString());
    // An empty name refills every table, the differently spelled one included.
    QCOMPARE(component<TdbComboBox>(main, "cbOtherSpelling")->count(), 2);
}

void tst_FillForm::loadRecord_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("active"); // a TCheckBoxState
    QTest::addColumn<QString>("born"); // "" when the picker is to stay unchecked
    QTest::addColumn<int>("cityId");
    QTest::addColumn<QString>("cityCode");

    QTest::newRow("all set")
        << QStringLiteral("'ШЕВЧЕНКО', 'line', 1, '1990-05-17 00:00:00.000', 2")
        << int(TCheckBoxState::cbChecked) << QStringLiteral("1990-05-17 00:00:00.000") << 2
        << "B";
    QTest::newRow("false") << QStringLiteral("'ШЕВЧЕНКО', 'line', 0, '2001-01-02', 1")
                           << int(TCheckBoxState::cbUnchecked)
                           << QStringLiteral("2001-01-02 00:00:00.000") << 1 << "A";
    QTest::newRow("nulls") << QStringLiteral("'ШЕВЧЕНКО', 'line', NULL, NULL, NULL")
                           << int(TCheckBoxState::cbGrayed) << QString() << -1 << "";
}

void tst_FillForm::loadRecord()
{
    QFETCH(QString, values);
    QFETCH(int, active);
    QFETCH(QString, born);
    QFETCH(int, cityId);
    QFETCH(QString, cityCode);

    TfrmMainCorvinaRun &main = start();
    execute(QStringLiteral("INSERT INTO city (id, name, code) VALUES (1, 'Amsterdam', 'A'), "
                        "(2, 'Berlin', 'B')"));
    // Every city gets a founded date, so dtpFounded would show one if a linked table's picker were
    // loaded.
    execute(QStringLiteral("UPDATE city SET founded = '1200-01-01'"));
    // Person 4 and its call are a second record, so the checks can show that only person 7's data
    // is loaded.
    execute(QStringLiteral("INSERT INTO person (id, record_count, last, note, active, born, id_city) "
                        "VALUES (4, 1, 'Other', 'x', 1, '1970-01-01', 1), (7, 12, ")
         + values + QLatin1Char(')'));
    execute(QStringLiteral("INSERT INTO call (id_person, subject) VALUES (7, 'first'), (4, 'else'), "
                        "(7, 'second')"));
    main.FillDictionaries(QString());

    TdbButton *show = component<TdbButton>(main, "btnShow");
    show->dbParentTable = QStringLiteral("person");
    show->dbParentTableId = 7;
    TRunForm *form = ProjectTest::form("frmPerson");
    // Left over from an earlier record: the reset clears it.
    auto *picker = component<TdbDateTimePicker>(*form, "dtpBorn");
    // The picker starts checked; loading must uncheck it again when born is NULL.
    picker->setChecked(true);

    const QString hint = showPerson(7, [&](TRunForm &f) {
        // The upper-case surname is shown capitalised, as in the look-up lists.
        QCOMPARE(component<TdbEdit>(f, "edLast")->text(), QStringLiteral("Шевченко"));
        QCOMPARE(component<TdbMemo>(f, "meNote")->text(), QStringLiteral("line"));
        QCOMPARE(component<TdbCheckBox>(f, "chkActive")->state(), TCheckBoxState(active));
        QCOMPARE(picker->Checked(), !born.isEmpty());
        if (!born.isEmpty()) {
            QCOMPARE(picker->dbStringDateTime(), born);
            // The picker passes its date on to its calendar.
            QCOMPARE(component<TdbMonthCalendar>(f, "calBorn")->dbStringDateTime(), born);
        }
        // A picker of a linked table is not loaded.
        QVERIFY(!component<TdbDateTimePicker>(f, "dtpFounded")->Checked());
        QCOMPARE(component<TdbComboBox>(f, "cbCity")->dbItemID(), cityId);
        // The city code comes through the person's id_city link.
        QCOMPARE(component<TdbEdit>(f, "edCityCode")->text(), cityCode);
        // The counter control shows person 7's record_count of 12.
        QCOMPARE(component<TdbEditCount>(f, "ecCount")->text(), QStringLiteral("12"));

        // Save and report buttons now point at record 7.
        QCOMPARE(component<TdbButton>(f, "btnSave")->dbGeneralTableId, 7);
        QCOMPARE(component<TdbButton>(f, "btnReport")->dbGeneralTableId, 7);
        auto *newCall = component<TdbButton>(f, "btnNew");
        QCOMPARE(newCall->dbParentTable, QStringLiteral("person"));
        // The new-call button takes the loaded person as its parent.
        QCOMPARE(newCall->dbParentTableId, 7);

        // The grid lists the calls of this person only.
        auto *grid = component<TdbStringGridEx>(f, "grdCalls");
        QStringList subjects;
        for (int row = 1; row < grid->RowCount(); ++row)
            subjects.append(grid->Cells(0, row));
        // Sorted because the grid's row order is not checked; 'else' belongs to person 4 and must
        // not appear.
        subjects.sort();
        QCOMPARE(subjects, QStringList({"first", "second"}));
    });
    QCOMPARE(hint, QStringLiteral("person"));
    QVERIFY(m_f->host.messages.isEmpty());
}

void tst_FillForm::missingRecordResetsTheForm()
{
    TfrmMainCorvinaRun &main = start();
    TRunForm *form = ProjectTest::form("frmPerson");
    // Stale values left in the form beforehand, which the reset is expected to clear.
    component<TdbEdit>(*form, "edLast")->setText(QStringLiteral("stale"));
    component<TdbDateTimePicker>(*form, "dtpBorn")->setChecked(true);
    component<TdbButton>(*form, "btnSave")->dbGeneralTableId = 3;

    // No person has id 99, yet the form is still shown and still returns its hint.
    const QString hint = showPerson(99, [](TRunForm &f) {
        QCOMPARE(component<TdbEdit>(f, "edLast")->text(), QString());
        QVERIFY(!component<TdbDateTimePicker>(f, "dtpBorn")->Checked());
        // No row: the buttons keep what they had.
        QCOMPARE(component<TdbButton>(f, "btnSave")->dbGeneralTableId, 3);
    });
    QCOMPARE(hint, QStringLiteral("person"));
    Q_UNUSED(main);
}

void tst_FillForm::noSuchForm()
{
    TfrmMainCorvinaRun &main = start();
    TdbButton *show = component<TdbButton>(main, "btnShow");
    for (const QString &name : {QStringLiteral("frmNone"), QStringLiteral("frmperson"),
                                QStringLiteral("frmStart")}) {
        show->dbFormName = name;
        // An unknown name, a name differing only in case, and the main form itself all make
        // FillForm return an empty hint.
        QCOMPARE(main.FillForm(1, show), QString());
    }
    // The person form was never shown.
    QVERIFY(!form("frmPerson")->isVisible());
}

void tst_FillForm::pointButtonsAtSavedRecord()
{
    TfrmMainCorvinaRun &main = start();
    TRunForm *form = ProjectTest::form("frmPerson");
    auto *close = component<TdbButton>(*form, "btnClose");
    close->dbGeneralTable = QStringLiteral("kept");
    // FillForm2 points the buttons of the given form at record 5 of person without loading any
    // data.
    main.FillForm2(5, form, QStringLiteral("person"));

    auto *save = component<TdbButton>(*form, "btnSave");
    QCOMPARE(save->dbGeneralTableId, 5);
    QCOMPARE(save->dbGeneralTable, QStringLiteral("person"));
    auto *newCall = component<TdbButton>(*form, "btnNew");
    QCOMPARE(newCall->dbParentTable, QStringLiteral("person"));
    QCOMPARE(newCall->dbParentTableId, 5);
    // The new button keeps its own table and only takes person 5 as its parent.
    QCOMPARE(newCall->dbGeneralTable, QStringLiteral("call"));
    auto *report = component<TdbButton>(*form, "btnReport");
    QCOMPARE(report->dbGeneralTable, QStringLiteral("person"));
    QCOMPARE(report->dbGeneralTableId, 5);
    QCOMPARE(close->dbGeneralTable, QStringLiteral("kept"));
    // The close button is left untouched, its table and id included.
    QCOMPARE(close->dbGeneralTableId, 0);
}

CORVINA_TEST(tst_FillForm)
#include "tst_fillForm.moc"
