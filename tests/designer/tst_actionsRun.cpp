/*
 * Checks that each button action set up in the designer's own editors does its work in the
 * runtime. initTestCase builds one project through ProjectBuilder and saves it into a folder that
 * every data row reuses. Each row copies that folder, starts the runtime probe once so it makes
 * the database, seeds the people, and runs the probe again with the row's steps. It then compares
 * the printed lines, the table's rows in id order and the text of every file the run opened.
 */
#include "DesignerFixture.h"
#include "InspectorInput.h"
#include "QueryEditorInput.h"
#include "RuntimeProbe.h"

#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/inspector/uInspector.h"
#include "designer/project/uSaveLoad.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/Programs.h"
#include "tests/support/ReportTemplates.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

using formats::TActionDbType;

namespace {

// The table people as the tables file holds it: not a dictionary, with the two fields that the
// edits, the grid, the SQL and the report below use by name.
const QByteArray tablesFile = "[people]\r\nisdictionary=0\r\n_name=TEXT\r\n_age=INTEGER\r\n";

// One row per person of the report's data set.
const QByteArray peopleTemplate = nameListTemplate("Person");

// An action set up by choosing items of the editor's lists, then its page's OK.
struct ListedAction {
    // Object name given to the placed button.
    const char *button;
    // Vertical slot on the form: the button goes to y = 16 + 32 * row, so row 7 lands at 240.
    int row;
    // Item chosen first in the editor's action list.
    const char *action;
    // Combo boxes of the editor, as member pointers, each with the item to choose in it, chosen in
    // this order after the action.
    QList<std::pair<QComboBox *TfrmButtonAction::*, const char *>> choices;
    // The OK button of the action's page, which has to close the editor.
    QPushButton *TfrmButtonAction::*ok;
};

// The project built through the designer's windows: the forms, their controls, the grid's
// query and every button's action set up by hand and saved.
class ProjectBuilder {
public:
    // The path is the answer given to the Save As dialog.
    explicit ProjectBuilder(const QString &projectFile) : m_file(projectFile) {}

    // The order of steps matters. The tables are loaded before Save As, the report folder exists
    // only after Save As, and the forms exist before their pages are shown. The grid is placed
    // before any action that chooses it. No message may appear anywhere along the way.
    void build()
    {
        // Loading a written tables file takes the place of typing the table into the editor.
        writeBytes(f.path("tables.ini"), tablesFile);
        LoadTablesIni(f.path("tables.ini"), m->TableEditor(), m);
        // Save As takes this answer instead of showing a file dialog.
        f.host.saveAnswers = {m_file};
        m->mniSaveAs->trigger();
        QVERIFY(QFileInfo(ProjectInfo.ReportDir).isDir());
        writeBytes(ProjectInfo.ReportDir + QStringLiteral("people.fr3"), peopleTemplate);
        // Each new form takes its name from its own input answer, one per trigger.
        for (const char *form : {"frmPerson", "frmAbout"}) {
            f.host.inputAnswers = {QString::fromLatin1(form)};
            m->tbNewForm->trigger();
        }

        // Page 2 is frmPerson, the first form added; the data rows reach its edits and its save
        // button as frmPerson.
        showPage(2);
        edit("edName", "name", QPoint(16, 16));
        edit("edAge", "age", QPoint(16, 56));
        setUp(button("btnSave", 0), [](TfrmButtonAction &d) {
            choose(d.cbButtonAction, QStringLiteral("Save Record"));
            doubleClickItem(d.lbControlSaveRecord1, QStringLiteral("edName"));
            doubleClickItem(d.lbControlSaveRecord1, QStringLiteral("edAge"));
            choose(d.cbGeneralTableSaveRecord, QStringLiteral("people"));
            click(d.bOKSaveRecord);
        });

        // Page 3 is frmAbout, whose close button the "show form, close form" row clicks.
        showPage(3);
        setUp(button("btnClose", 0), [](TfrmButtonAction &d) {
            choose(d.cbButtonAction, QStringLiteral("Close Form"));
            click(d.bOkCloseForm);
        });

        // Page 1 holds the controls the rows reach as main.
        showPage(1);
        // With this filter, typing "ann" in the "search" row finds Hanna, Ann and Anna, but not
        // Bob.
        edit("edFind", "name", QPoint(16, 16))->dbFilter = QStringLiteral("%s%");
        // The grid has to exist before the actions whose lists offer grdPeople.
        setUpGrid();
        setUp(button("btnSearch", 0), [](TfrmButtonAction &d) {
            choose(d.cbButtonAction, QStringLiteral("Search"));
            doubleClickItem(d.lbControlSearch1, QStringLiteral("edFind"));
            choose(d.cbGeneralTableSearch, QStringLiteral("people"));
            doubleClickField(d.treeFieldsSearch, QStringLiteral("people"), QStringLiteral("name"));
            doubleClickField(d.treeFieldsSearch, QStringLiteral("people"), QStringLiteral("age"));
            typeTitle(d.vlstFieldsSearch, 0, QStringLiteral("Who"));
            typeTitle(d.vlstFieldsSearch, 1, QStringLiteral("Years"));
            // Sorting by age descending gives the "search" row its order Hanna 35, Ann 30, Anna
            // 25.
            choose(d.cbSortSearch, QStringLiteral("people.age"));
            choose(d.cbSortAscDesc, QStringLiteral("Descending"));
            choose(d.cbGridsSearch, QStringLiteral("grdPeople"));
            click(d.bOKSearch);
        });
        // The delete button asks first: the editor's check box is set at its first use.
        const QList<ListedAction> listed{
            {"btnNew", 1, "New Record", {{&TfrmButtonAction::cbFormNewRecord, "frmPerson"}},
             &TfrmButtonAction::bOKNewRecord},
            {"btnShow", 2, "Show Record",
             {{&TfrmButtonAction::cbGridsShowRecord, "grdPeople"},
              {&TfrmButtonAction::cbFormShowRecord, "frmPerson"}},
             &TfrmButtonAction::bOKShowRecord},
            {"btnDelete", 3, "Delete Record", {{&TfrmButtonAction::cbGridsDelete, "grdPeople"}},
             &TfrmButtonAction::bOKDelete},
            {"btnShowForm", 6, "Show Form", {{&TfrmButtonAction::cbShowForm, "frmAbout"}},
             &TfrmButtonAction::bOKShowForm},
            {"btnExcel", 7, "Open in Excel", {{&TfrmButtonAction::cbGridsExcel, "grdPeople"}},
             &TfrmButtonAction::bOKToExcel},
        };
        // The element is captured by reference: setUp runs drive before it returns, while the
        // loop's element is still alive.
        for (const ListedAction &action : listed)
            setUp(button(action.button, action.row), [&action](TfrmButtonAction &d) {
                choose(d.cbButtonAction, QString::fromLatin1(action.action));
                for (const auto &[list, item] : action.choices)
                    choose(d.*list, QString::fromLatin1(item));
                click(d.*action.ok);
            });
        // Slot 4 between the listed buttons; each button on page 1 has a slot of its own.
        setUp(button("btnSql", 4), [](TfrmButtonAction &d) {
            choose(d.cbButtonAction, QStringLiteral("SQL query"));
            d.mmSQL->setFocus();
            // The "SQL query" row expects every age one higher: Ann 31, Bob 41.
            QTest::keyClicks(d.mmSQL, QStringLiteral("UPDATE people SET age = age + 1"));
            click(d.bOKSql);
        });
        // Uses the template written into the report folder; the "report" row expects an opened
        // HTML file with one line per person.
        setUp(button("btnReport", 5), [](TfrmButtonAction &d) {
            choose(d.cbButtonAction, QStringLiteral("Report"));
            d.mmReportSQL->setFocus();
            QTest::keyClicks(d.mmReportSQL, QStringLiteral("SELECT name FROM people ORDER BY name"));
            choose(d.cbReportFile, QStringLiteral("people.fr3"));
            choose(d.cbOpenIn, QStringLiteral("HTML"));
            click(d.bReportOk);
        });
        // The project already has a name, so this saves in place without a dialog.
        m->mniSave->trigger();
        // On failure, every message text is shown, joined by '|'.
        QVERIFY2(f.host.messages.isEmpty(), qPrintable(f.host.messageTexts().join('|')));
    }

private:
    void showPage(int index)
    {
        QTabBar *bar = m->PageControl->tabBar();
        // The tab is clicked at its centre, as a user would.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(m->PageControl->currentIndex(), index);
    }
    QWidget *place(const char *paletteButton, QPoint pos)
    {
        // Places the control with the palette on the form of the page shown at that moment.
        return FormPage::placeOn(*m, m->GetActiveDesignPanelForm(), paletteButton, pos);
    }
    TdbEdit *edit(const char *name, const char *field, QPoint pos)
    {
        // The cast yields null if the palette made something else; then the name and data binding
        // are not set.
        auto *edit = qobject_cast<TdbEdit *>(place("tbEdit", pos));
        if (edit) {
            edit->setObjectName(QString::fromLatin1(name));
            edit->dbTable = QStringLiteral("people");
            edit->dbField = QString::fromLatin1(field);
        }
        return edit;
    }
    TdbButton *button(const char *name, int row)
    {
        // Every button stands at x 360, to the right of the edits and the grid.
        auto *button = qobject_cast<TdbButton *>(place("tbButton", QPoint(360, 16 + 32 * row)));
        if (button)
            button->setObjectName(QString::fromLatin1(name));
        return button;
    }
    // The button's action set up in its editor, opened by the inspector's "Action" row.
    void setUp(TdbButton *button, const std::function<void(TfrmButtonAction &)> &drive)
    {
        QVERIFY(button);
        // Selecting the button in the inspector makes the Action row open its editor.
        m->InspectorControl(button);
        bool driven = false;
        // The handler is registered before the press because the editor is modal. driven is true
        // only if the editor closed after drive, so an OK that left it open fails the check with
        // the button's name.
        whenModal<TfrmButtonAction>([&](TfrmButtonAction *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            drive(*d);
            driven = !d->isVisible();
        });
        pressEditButton(m->Inspector, QStringLiteral("Action"));
        QVERIFY2(driven, qPrintable(button->objectName()));
    }
    // The grid shows everyone at the start, by name, from its own query.
    void setUpGrid()
    {
        // Placed at (16, 56) on page 1, below the search edit.
        auto *grid = qobject_cast<TdbStringGrid *>(place("tbStringGrid", QPoint(16, 56)));
        QVERIFY(grid);
        grid->setObjectName(QStringLiteral("grdPeople"));
        m->InspectorControl(grid);
        bool driven = false;
        whenModal<TfrmGridAutoQuery>([&](TfrmGridAutoQuery *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            choose(d->cbGeneralTable, QStringLiteral("people"));
            doubleClickField(d->treeFields, QStringLiteral("people"), QStringLiteral("name"));
            doubleClickField(d->treeFields, QStringLiteral("people"), QStringLiteral("age"));
            typeTitle(d->vlstFields, 0, QStringLiteral("Name"));
            typeTitle(d->vlstFields, 1, QStringLiteral("Age"));
            choose(d->cbSortSearch, QStringLiteral("people.name"));
            // The auto-run box makes the grid fill by name at start, as the "search" row's first
            // grid lines show.
            click(d->chbAutoExec);
            click(d->bOK);
            driven = !d->isVisible();
        });
        // The grid's Settings row opens its query editor, just as the Action row does for buttons.
        pressEditButton(m->Inspector, QStringLiteral("Settings"));
        QVERIFY(driven);
    }

    // f is declared before m, so f.main() is called on a fixture that is already built.
    DesignerFixture f;
    TfrmMain *m = f.main();
    QString m_file;
};

} // namespace

class tst_ActionsRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonRunsItsAction_data();
    void buttonRunsItsAction();

private:
    // Holds the project built once and shared by every data row; each row works on a copy of it.
    QTemporaryDir m_saved;
    QString project() const { return m_saved.filePath(QStringLiteral("People")); }
};

void tst_ActionsRun::initTestCase()
{
    QVERIFY(m_saved.isValid());
    // The folder has to exist before Save As writes People.crv into it.
    QVERIFY(QDir().mkpath(project()));
    ProjectBuilder(project() + QStringLiteral("/People.crv")).build();
    // A forms file in place shows that the final save wrote the forms.
    QVERIFY(QFile::exists(project() + QStringLiteral("/forms.xml")));
}

void tst_ActionsRun::buttonRunsItsAction_data()
{
    // seed is the VALUES list of the insert; printed is the output expected before the closing
    // done line; people lists name|age in id order; document lists texts each opened file must
    // hold.
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("people");
    QTest::addColumn<QStringList>("document");
    const QString two = QStringLiteral("('Ann', 30), ('Bob', 40)");
    const QStringList twoPeople{"Ann|30", "Bob|40"};
    const QStringList none;

    // The grid's own query fills it at the start, by name; the search puts the names holding
    // the typed text there, by age, oldest first, under its own titles.
    QTest::newRow("search")
        << "('Bob', 40), ('Ann', 30), ('Hanna', 35), ('Anna', 25)"
        << QStringList{"grid:main.grdPeople", "type:main.edFind=ann", "click:main.btnSearch",
                       "grid:main.grdPeople"}
        << QStringList{"grid\tName\tAge", "grid\tAnn\t30", "grid\tAnna\t25",
                       "grid\tBob\t40", "grid\tHanna\t35", "grid\tWho\tYears",
                       "grid\tHanna\t35", "grid\tAnn\t30", "grid\tAnna\t25"}
        << QStringList{"Bob|40", "Ann|30", "Hanna|35", "Anna|25"} << none;
    // The new form opens empty, the typed Cid and 50 are saved as a new row, and the grid shows it
    // after Ann.
    QTest::newRow("new record, save record")
        << "('Ann', 30)"
        << QStringList{"click:main.btnNew", "type:frmPerson.edName=Cid",
                       "type:frmPerson.edAge=50", "click:frmPerson.btnSave", "grid:main.grdPeople"}
        << QStringList{"grid\tName\tAge", "grid\tAnn\t30", "grid\tCid\t50"}
        << QStringList{"Ann|30", "Cid|50"} << none;
    // The form opens filled with the chosen row; the typed digit follows the age shown.
    QTest::newRow("show record, save record")
        << two
        << QStringList{"row:main.grdPeople=2", "click:main.btnShow", "type:frmPerson.edAge=1",
                       "click:frmPerson.btnSave"}
        << none << QStringList{"Ann|30", "Bob|401"} << none;
    // Row 1 is Ann; the "yes" step answers the question, which is printed as a message line.
    QTest::newRow("delete record")
        << two << QStringList{"row:main.grdPeople=1", "yes", "click:main.btnDelete"}
        << QStringList{"message\tAre you sure you want to delete the record?"}
        << QStringList{"Bob|40"} << none;
    QTest::newRow("SQL query") << two << QStringList{"click:main.btnSql"} << none
                               << QStringList{"Ann|31", "Bob|41"} << none;
    // The report's file is opened as HTML and holds one line per person from the template.
    QTest::newRow("report") << two << QStringList{"click:main.btnReport"}
                            << QStringList{"opened\t*.html"} << twoPeople
                            << QStringList{"Person Ann", "Person Bob"};
    // Each "shown" step prints the open forms: Form1 and frmAbout, then Form1 alone after the
    // close.
    QTest::newRow("show form, close form")
        << two << QStringList{"click:main.btnShowForm", "shown", "click:frmAbout.btnClose", "shown"}
        << QStringList{"shown\tForm1,frmAbout", "shown\tForm1"} << twoPeople
        << none;
    // The sheet holds the grid's own titles, Name and Age, and its values.
    QTest::newRow("grid to spreadsheet")
        << two << QStringList{"click:main.btnExcel"} << QStringList{"opened\t*.xlsx"} << twoPeople
        << QStringList{"Name", "Age", "Ann", "Bob", "40"};
}

void tst_ActionsRun::buttonRunsItsAction()
{
    QFETCH(QString, seed);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, people);
    QFETCH(QStringList, document);
    // Each row works in a fresh copy, so no row sees another row's database.
    QTemporaryDir run;
    QVERIFY(copyTree(project(), run.path()));
    // The first start makes the database; the people are there for the second.
    QCOMPARE(runProbe(run.path(), {}), QStringList{"done\t"});
    // An insert returns no rows, so an empty list means it went through.
    QCOMPARE(databaseRows(run.path(), QStringLiteral("INSERT INTO people (name, age) VALUES ") + seed),
             QStringList());

    QStringList opened;
    // runProbe fills opened with the paths of the files the run opened.
    QCOMPARE(runProbe(run.path(), steps, &opened), printed + QStringList{"done\t"});
    // Rows by id keep the seed's order; the "search" seed gives Bob, Ann, Hanna, Anna.
    QCOMPARE(databaseRows(run.path(), QStringLiteral("SELECT name, age FROM people ORDER BY id")),
             people);
    for (const QString &file : opened) {
        // An xlsx file is a zip, so only its first worksheet's XML is searched.
        const QString text = file.endsWith(QLatin1String(".xlsx"))
                                 ? QString::fromUtf8(zipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")))
                                 : QString::fromUtf8(readBytes(file));
        // Every expected text has to appear in every opened file; a failure shows the first 400
        // characters.
        for (const QString &expected : document)
            QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1String(" not in ") + text.left(400)));
    }
}

CORVINA_TEST(tst_ActionsRun)
#include "tst_actionsRun.moc"
