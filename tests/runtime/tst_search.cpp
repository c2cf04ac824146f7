/*
 * Drives the sample project's search controls on one running main window, against a database
 * filled once for the whole class. initTestCase fills and starts it, and QtTest runs the slots in
 * declaration order on that same window. The slots that change the name edit, the active check box
 * or the birthday picker put them back before returning, so later slots start from the unfiltered
 * list. The two grid-layout slots each build their own tiny project. One checks that column widths
 * saved under [Grids] in settings come back after a restart; the other checks that damaged stored
 * values neither stop the start nor get applied.
 */
#include "RuntimeFixture.h"

#include "formats/IniFile.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include <QTabWidget>

namespace {

// The sample project with a few hundred contacts.
void fillSample(RuntimeFixture &f)
{
    f.copySampleProject();
    // The connection belongs to the started main window, so the rows are written through the
    // runtime's own database.
    TSQLConnection &db = f.start().SQLConnection;
    db.Execute(QStringLiteral("INSERT INTO cities (id, name) VALUES (1, 'PARIS'), (2, 'МОСКВА')"));
    db.Execute(QStringLiteral("INSERT INTO categories (id, title) VALUES (1, 'FRIENDS')"));
    // This makes 294 contacts, Person 1 to Person 294. The city alternates: odd i gets city 2,
    // even i gets city 1. Only odd i is active, which is 147 contacts.
    db.Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 294) "
        "INSERT INTO contacts (last_name, id_cities, id_categories, active, birthday) "
        "SELECT 'Person ' || i, 1 + i % 2, 1, i % 2, '1990-01-01 00:00:00.000' FROM n"));
    TSqlValues v;
    // Six more contacts bring the total to 300. Four of them (AB, say "hi", id, name) are active,
    // which gives the 147 + 4 checked later. The quoted name is bound through v rather than
    // written into the SQL.
    db.Execute(QStringLiteral("INSERT INTO contacts (last_name, id_categories, active, birthday) VALUES "
                              "('AB', 1, 1, '2024-03-05 00:00:00.000'), ('xaBy', 1, 0, NULL), "
                              "('ПЕТРОВ', 1, NULL, NULL), (")
                   + v.Value(QStringLiteral("say \"hi\"")) + QStringLiteral(", 1, 1, NULL), "
                   "('id', 1, 1, NULL), ('name', 1, 1, NULL)"),
               v);
    // The calls belong to the first two contacts inserted, Person 1 and Person 2, on 2024-03-05
    // and 2024-03-06.
    db.Execute(QStringLiteral(
        "INSERT INTO calls (id_contacts, subject, minutes, cost, answered, started, call_date, "
        "call_time) VALUES "
        "(1, 'Hello', 5, 0.5, 1, '2024-03-05 10:00:00.000', '2024-03-05 00:00:00.000', "
        "'1899-12-30 10:00:00.000'), "
        "(2, 'Later', 7, 0.7, 0, '2024-03-06 10:00:00.000', '2024-03-06 00:00:00.000', "
        "'1899-12-30 10:00:00.000')"));
}

// Row 0 holds the column titles, so collection starts at row 1.
QStringList column(TdbStringGridEx *grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells.append(grid->Cells(col, row));
    return cells;
}

template <typename T> T *find(TFormOwner &form, const char *name)
{
    // A missing name is logged and null is returned.
    T *found = form.Components.FindAs<T>(QString::fromLatin1(name));
    if (!found)
        qWarning("no component %s", name);
    return found;
}

} // namespace

class tst_Search : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void startFillsOnlyAutoGrids();
    void searchByTypedText_data();
    void searchByTypedText();
    void checkBoxAndPicker();
    void calendarOnAnotherPage();
    void gridLayoutsSurviveRestart();
    void damagedGridLayoutIsIgnored_data();
    void damagedGridLayoutIsIgnored();

private:
    std::unique_ptr<RuntimeFixture> m_f;
    TfrmMainCorvinaRun *m_main = nullptr;
};

void tst_Search::initTestCase()
{
    m_f = std::make_unique<RuntimeFixture>();
    fillSample(*m_f);
    m_main = &m_f->start();
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
}

void tst_Search::cleanupTestCase() { m_f.reset(); }

void tst_Search::startFillsOnlyAutoGrids()
{
    auto *contacts = find<TdbStringGridEx>(*m_main, "grdContacts");
    // RowCount includes the title row, hence the - 1. 300 is the 294 generated contacts plus the 6
    // added by hand.
    QCOMPARE(contacts->RowCount() - 1, 300);
    // dbListId holds one id per listed row.
    QCOMPARE(contacts->dbListId.size(), 300);
    QCOMPARE(contacts->Cells(0, 0), QStringLiteral("Last name"));
    // Marked to search on start too: every call, under its titles.
    auto *calls = find<TdbStringGridEx>(*m_main, "grdCalls");
    QCOMPARE(calls->dbListId.size(), 2);
    QCOMPARE(calls->Cells(2, 0), QStringLiteral("Subject"));
    // Not marked: the contact form's calls stay empty until a contact is shown.
    TFormOwner *contact = nullptr;
    for (TFormOwner *owner : m_main->Forms())
        if (owner->Name() == QLatin1String("frmContact"))
            contact = owner;
    QVERIFY(contact);
    QVERIFY(find<TdbStringGridEx>(*contact, "grdContactCalls")->dbListId.isEmpty());
    QCOMPARE(m_main->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(find<QTabWidget>(*m_main, "pcMain")->tabText(0), QStringLiteral("Contacts"));
}

void tst_Search::searchByTypedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // An empty expected list stands for the full, unfiltered list of 300 rows.
    QTest::newRow("nothing typed lists every row") << QString() << QStringList();
    QTest::newRow("contains, any letter case") << "ab" << QStringList{"AB", "xaBy"};
    // The stored ПЕТРОВ is found by lower-case typing and is shown capitalized as Петров.
    QTest::newRow("Cyrillic matches stored upper case") << "петр" << QStringList{"Петров"};
    QTest::newRow("double quote") << "\"" << QStringList{"say \"hi\""};
    QTest::newRow("a column's name: id") << "id" << QStringList{"id"};
    QTest::newRow("a column's name: name") << "name" << QStringList{"name"};
}

void tst_Search::searchByTypedText()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    auto *edit = find<TdbEdit>(*m_main, "edName");
    auto *grid = find<TdbStringGridEx>(*m_main, "grdContacts");
    // The edit is cleared before typing and again at the end, so no text carries into the next row
    // or slot.
    edit->clear();
    typeText(edit, typed);
    QTest::mouseClick(find<TdbButton>(*m_main, "btnSearch"), Qt::LeftButton);
    QVERIFY(m_f->host.messages.isEmpty());
    if (found.isEmpty()) {
        QCOMPARE(grid->RowCount() - 1, 300);
    } else {
        QStringList names = column(grid, 0);
        names.sort();
        found.sort();
        QCOMPARE(names, found);
    }
    edit->clear();
}

void tst_Search::checkBoxAndPicker()
{
    auto *grid = find<TdbStringGridEx>(*m_main, "grdContacts");
    auto *active = find<TdbCheckBox>(*m_main, "chkActive");
    auto *born = find<TdbDateTimePicker>(*m_main, "dtpBirthday");
    auto *search = find<TdbButton>(*m_main, "btnSearch");
    // Grayed and unchecked add nothing.
    QCOMPARE(active->state(), TCheckBoxState::cbGrayed);
    QVERIFY(!born->Checked());
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(grid->RowCount() - 1, 300);

    active->setState(TCheckBoxState::cbChecked);
    QTest::mouseClick(search, Qt::LeftButton);
    // 147 generated contacts with odd i plus the 4 active hand-made ones.
    QCOMPARE(grid->RowCount() - 1, 147 + 4);
    // Column 4 shows the active flag as Yes or No; only Yes may remain.
    QVERIFY(!column(grid, 4).contains(QStringLiteral("No")));
    QVERIFY(column(grid, 4).contains(QStringLiteral("Yes")));

    born->setChecked(true);
    // The time part does not narrow the search: only AB has a birthday on 2024-03-05, and it is
    // stored at midnight.
    born->setDbStringDateTime(QStringLiteral("2024-03-05 15:30:00.000"));
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(column(grid, 0), QStringList{"AB"});
    // Both controls go back to their neutral states for the slots that follow.
    born->setChecked(false);
    active->setState(TCheckBoxState::cbGrayed);
}

void tst_Search::calendarOnAnotherPage()
{
    auto *calendar = find<TdbMonthCalendar>(*m_main, "calDay");
    auto *grid = find<TdbStringGridEx>(*m_main, "grdCalls");
    // The calendar sits on another page of the main window, yet btnCalls still reads it. Only the
    // 2024-03-06 call, Later by Person 2, matches.
    calendar->setDbStringDateTime(QStringLiteral("2024-03-06 00:00:00.000"));
    QTest::mouseClick(find<TdbButton>(*m_main, "btnCalls"), Qt::LeftButton);
    QCOMPARE(column(grid, 2), QStringList{"Later"});
    QCOMPARE(column(grid, 5), QStringList{"Person 2"});
}

void tst_Search::gridLayoutsSurviveRestart()
{
    RuntimeFixture f;
    f.writeFile(QStringLiteral("tables.ini"), "[t]\r\n_a=TEXT\r\n_b=TEXT\r\n_c=TEXT\r\n_d=TEXT\r\n");
    // grdUsed has four columns and is marked to run on start; grdIdle is not.
    f.writeFile(QStringLiteral("forms.xml"),
                "<main><frmA Width=\"700\" Height=\"400\">"
                "<TdbStringGrid Name=\"grdUsed\" Left=\"0\" Top=\"0\" Width=\"600\" Height=\"200\" "
                "dbGeneralTable=\"t\" dbListFields=\"t.a,t.b,t.c,t.d\" dbListFieldsNames=\"A,B,C,D\" "
                "dbAutoExecute=\"True\"/>"
                "<TdbStringGrid Name=\"grdIdle\" Left=\"0\" Top=\"200\" Width=\"600\" Height=\"200\" "
                "dbGeneralTable=\"t\" dbListFields=\"t.a\"/>"
                "</frmA></main>");
    TfrmMainCorvinaRun &main = f.start();
    auto *used = find<TdbStringGridEx>(main, "grdUsed");
    QCOMPARE(used->ColCount(), 4);
    const QList<int> widths{80, 120, 60, 200};
    for (int i = 0; i < 4; ++i)
        used->setColWidths(i, widths[i]);
    // Closing the window is what writes the widths into the settings.
    main.close();

    const formats::IniFile settings = f.settings();
    // Only grdUsed is stored: its column count followed by one width per column, in column order.
    QCOMPARE(settings.keys(QStringLiteral("Grids")),
             (QStringList{"frmA.grdUsed.ColCount", "frmA.grdUsed.0", "frmA.grdUsed.1",
                          "frmA.grdUsed.2", "frmA.grdUsed.3"}));
    // Starting again on the same fixture reads the stored layout back.
    TfrmMainCorvinaRun &again = f.start();
    auto *restored = find<TdbStringGridEx>(again, "grdUsed");
    QCOMPARE(restored->ColCount(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(restored->ColWidths(i), widths[i]);
}

void tst_Search::damagedGridLayoutIsIgnored_data()
{
    QTest::addColumn<QByteArray>("colCount");
    QTest::addColumn<QByteArray>("width");
    // 5 is the grid's own column count before any query.
    QTest::addColumn<int>("columns"); // 5 unless stored: the grid's own count before any query
    // These column counts are out of range, so the stored count is ignored and the grid keeps its
    // 5 columns. The stored widths are still applied.
    QTest::newRow("millions of columns") << QByteArray("7494171") << QByteArray("80") << 5;
    QTest::newRow("twenty million columns") << QByteArray("20000000") << QByteArray("80") << 5;
    QTest::newRow("largest integer") << QByteArray("2147483647") << QByteArray("80") << 5;
    QTest::newRow("negative") << QByteArray("-5") << QByteArray("80") << 5;
    // A valid count of 4 is kept. Only the width of column 1 is checked in this row.
    QTest::newRow("huge width") << QByteArray("4") << QByteArray("2147483647") << 4;
}

void tst_Search::damagedGridLayoutIsIgnored()
{
    QFETCH(QByteArray, colCount);
    QFETCH(QByteArray, width);
    QFETCH(int, columns);
    RuntimeFixture f;
    f.writeFile(QStringLiteral("tables.ini"), "[t]\r\n_a=TEXT\r\n_b=TEXT\r\n_c=TEXT\r\n_d=TEXT\r\n");
    f.writeFile(QStringLiteral("forms.xml"),
                "<main><frmA Width=\"700\" Height=\"400\">"
                "<TdbStringGrid Name=\"grdUsed\" Left=\"0\" Top=\"0\" Width=\"600\" Height=\"200\" "
                "dbGeneralTable=\"t\" dbListFields=\"t.a,t.b,t.c,t.d\" dbListFieldsNames=\"A,B,C,D\"/>"
                "</frmA></main>");
    // settings.ini is written by hand from the row's values, before the first start reads it.
    f.writeFile(QStringLiteral("settings.ini"), "[Grids]\r\nfrmA.grdUsed.ColCount=" + colCount
                                                    + "\r\nfrmA.grdUsed.0=" + width
                                                    + "\r\nfrmA.grdUsed.1=90\r\n");
    TfrmMainCorvinaRun &main = f.start();
    // The damaged layout must neither stop the window from showing nor raise a message.
    QVERIFY(main.isVisible());
    QVERIFY(f.host.messages.isEmpty());
    auto *grid = find<TdbStringGridEx>(main, "grdUsed");
    QCOMPARE(grid->ColCount(), columns);
    if (width == "80")
        QCOMPARE(grid->ColWidths(0), 80);
    QCOMPARE(grid->ColWidths(1), 90);
}

CORVINA_TEST(tst_Search)
#include "tst_search.moc"
