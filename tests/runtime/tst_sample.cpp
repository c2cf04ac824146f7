// The sample project used from an empty database the way a new user goes through it: the
// dictionaries first, then a contact with a call, then the contacts report.
#include "ProjectTest.h"

#include "report/Preview.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"
#include "tests/support/Typing.h"

#include <QDateTimeEdit>
#include <QTabWidget>

// Each slot builds its own fixture from the sample project. QtTest calls cleanup after every slot,
// so the next slot starts with no window pointer and no fixture left over.
class tst_Sample : public ProjectTest {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // The window pointer is cleared before the fixture is released, so no pointer to the old
        // window outlives it.
        m_main = nullptr;
        m_f.reset();
    }
    void wholeRoadOnFreshDatabase();
    void datePickersShowTheirWholeText();
    void buttonsShowTheirWholeCaption();

private:
    // Shows the main window's page with this caption, as a click on its tab does.
    void showPage(const QString &caption)
    {
        // A null form name looks the control up on the main window, as the other calls in this
        // file use it.
        auto *pages = control<QTabWidget>(nullptr, "pcMain");
        // If several tabs share the caption, the last one wins. If none does, the current page
        // stays and the compare below fails, showing both captions. A failure there returns only
        // from this helper.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption)
                pages->setCurrentIndex(i);
        QCOMPARE(pages->tabText(pages->currentIndex()), caption);
    }
};

void tst_Sample::wholeRoadOnFreshDatabase()
{
    // The test builds its own fixture on a fresh copy of the sample project.
    m_f = std::make_unique<RuntimeFixture>();
    m_f->copySampleProject();
    // No database file may exist before start, so everything below runs against a database the run
    // creates itself.
    QVERIFY(!QFileInfo::exists(m_f->path(QStringLiteral("sqlite.db"))));
    startPrepared();

    // Dictionaries are filled first because the contact form needs a city and a category to pick
    // from.
    showPage(QStringLiteral("Cities and categories"));
    addEntry("btnNewCity", "frmCity",
             {{"edCityName", QStringLiteral("Paris")}, {"edCityCountry", QStringLiteral("France")}},
             "btnSaveCity");
    addEntry("btnNewCategory", "frmCategory", {{"edCategoryTitle", QStringLiteral("Friends")}},
             "btnSaveCategory");
    // An empty message list means no error box came up; on failure the joined texts say which one
    // did.
    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    QCOMPARE(rows(QStringLiteral("SELECT name, country FROM cities")),
             (QList<QStringList>{{"Paris", "France"}}));
    QCOMPARE(rows(QStringLiteral("SELECT title FROM categories")),
             (QList<QStringList>{{"Friends"}}));
    // The lists on the page show what was saved.
    QCOMPARE(control<TdbStringGridEx>(nullptr, "grdCities")->Cells(0, 1), QStringLiteral("Paris"));
    QCOMPARE(control<TdbStringGridEx>(nullptr, "grdCategories")->Cells(0, 1),
             QStringLiteral("Friends"));

    showPage(QStringLiteral("Contacts"));
    // It starts at -1, so if the preview never opens, the final compare with 1 fails.
    int reportPages = -1;
    QString chosenCity;
    // The handlers are set up before the clicks that open their windows, and they nest. Clicking
    // btnNewContact runs the contact handler. Inside it, btnNewCall runs the call handler and
    // btnContactsReport runs the preview handler.
    whenShown("frmContact", [&] {
        typeText(control<TdbEdit>("frmContact", "edLastName"), QStringLiteral("Smith"));
        typeText(control<TdbEdit>("frmContact", "edPhone"), QStringLiteral("555-01"));
        auto *city = control<TdbComboBox>("frmContact", "cbContactCity");
        city->setFocus();
        // Down arrow picks the first entry, which is the only city saved above.
        QTest::keyClick(city, Qt::Key_Down);
        chosenCity = city->currentText();
        // The new call saves the contact first, so that the call has one to belong to.
        whenShown("frmCall", [&] {
            typeText(control<TdbEdit>("frmCall", "edSubject"), QStringLiteral("Hello"));
            click("frmCall", "btnSaveCall");
        });
        click("frmContact", "btnNewCall");
        whenModal<report::TReportPreviewWindow>([&](report::TReportPreviewWindow *preview) {
            // The preview fills its pages asynchronously, so the count is polled until it is above
            // zero.
            QTRY_VERIFY(preview->pageCount() > 0);
            reportPages = preview->pageCount();
        });
        click("frmContact", "btnContactsReport");
        // The contact is saved last, after its call and after the report has been shown.
        click("frmContact", "btnSaveContact");
    });
    click(nullptr, "btnNewContact");

    QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    // The combo shows a city as its name and country joined by " - ".
    QCOMPARE(chosenCity, QStringLiteral("Paris - France"));
    // The category was never picked on the form, yet the row must carry Friends, the only category
    // saved.
    QCOMPARE(rows(QStringLiteral("SELECT last_name, phone, cities.name, categories.title FROM "
                                 "contacts JOIN cities ON cities.id = contacts.id_cities JOIN "
                                 "categories ON categories.id = contacts.id_categories")),
             (QList<QStringList>{{"Smith", "555-01", "Paris", "Friends"}}));
    QCOMPARE(rows(QStringLiteral("SELECT calls.subject, contacts.last_name FROM calls JOIN "
                                 "contacts ON contacts.id = calls.id_contacts")),
             (QList<QStringList>{{"Hello", "Smith"}}));
    // One contact fits on a single report page.
    QCOMPARE(reportPages, 1);
    // The report's dataset holds exactly the one saved contact.
    QCOMPARE(m_main->frxDBDataset.rowCount(), 1);
    QCOMPARE(m_main->frxDBDataset.value(0, 0).toString(), QStringLiteral("Smith"));
    QCOMPARE(control<TdbStringGridEx>(nullptr, "grdContacts")->Cells(0, 1),
             QStringLiteral("Smith"));
}

// Every date picker of the sample is wide enough for its text beside the drop-down arrow.
void tst_Sample::datePickersShowTheirWholeText()
{
    m_f = std::make_unique<RuntimeFixture>();
    m_f->copySampleProject();
    startPrepared();
    int pickers = 0;
    for (TFormOwner *owner : m_main->Forms()) {
        for (TdbDateTimePicker *picker : owner->Components.ItemsOf<TdbDateTimePicker>()) {
            // The width is measured with the picker checked.
            picker->setChecked(true);
            QWidget *form = owner->FormWidget();
            // The form is shown and exposed so that the editor has its real laid-out width, not a
            // default one.
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QDateTimeEdit *editor = picker->editor();
            QVERIFY2(editor->width() >= editor->sizeHint().width(),
                     qPrintable(picker->objectName() + QLatin1Char(' ')
                                + QString::number(editor->width()) + QLatin1Char('<')
                                + QString::number(editor->sizeHint().width())));
            // The main window stays open. Every other form is hidden again before the next one is
            // measured.
            if (form != m_main)
                form->hide();
            ++pickers;
        }
    }
    // A lower bound on the count keeps an empty form list from passing with nothing checked.
    QVERIFY(pickers >= 5);
}

// Every button of the sample is wide enough for its icon and its whole caption.
void tst_Sample::buttonsShowTheirWholeCaption()
{
    m_f = std::make_unique<RuntimeFixture>();
    m_f->copySampleProject();
    startPrepared();
    int buttons = 0;
    QStringList narrow;
    for (TFormOwner *owner : m_main->Forms()) {
        for (TdbButton *button : owner->Components.ItemsOf<TdbButton>()) {
            // Narrow buttons are collected rather than failing at the first one, so a failure
            // lists every narrow button with its width and needed width.
            if (button->width() < button->sizeHint().width())
                narrow.append(button->objectName() + QLatin1Char(' ')
                              + QString::number(button->width()) + QLatin1Char('<')
                              + QString::number(button->sizeHint().width()));
            ++buttons;
        }
    }
    QCOMPARE(narrow, QStringList());
    // As with the pickers, the count guards against a sample that yields no buttons.
    QVERIFY(buttons >= 30);
}

CORVINA_TEST(tst_Sample)
#include "tst_sample.moc"
