// The README's walk-through, "Your first application in five minutes", done as it is written:
// the keys it names, the palette, the inspector and the action editor, Save and Run; then the
// saved application used in the runtime (its probe, a program of its own), where the person
// typed into the edit form is found by part of the name, in a grid with titled columns. The
// table of step 2 is made with the keys it names in Russian too (tst_walkthrough_ru).
#include "tests/designer/GridInput.h"
#include "tests/designer/InspectorInput.h"
#include "tests/designer/QueryEditorInput.h"
#include "tests/designer/RuntimeProbe.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/tables/uStringGridTable.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QPushButton>
#include <QTreeWidget>

class tst_Walkthrough : public QObject {
    Q_OBJECT
private slots:
    void firstApplication();
    void tableByKeys();

private:
    // A key goes where the keyboard is: an open list, else the widget with the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m;
        if (QWidget *popup = QApplication::activePopupWidget())
            target = popup->focusWidget() ? popup->focusWidget() : popup;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    void typeKeys(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // A field typed into the new-field row: its name, Enter, Right to its type, F4 opens the
    // list with TEXT highlighted, Enter takes it.
    void addField(TStringGridTable *grid, int row, const QString &name)
    {
        clickCell(grid, TStringGridTable::ColName, row);
        typeKeys(name);
        key(Qt::Key_Return);
        key(Qt::Key_Right);
        QVERIFY(grid->ComboBox->isVisible());
        key(Qt::Key_F4);
        QAbstractItemView *list = grid->ComboBox->view();
        QVERIFY(list->isVisible());
        // What the list shows highlighted is what Enter takes.
        QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList{list->currentIndex()});
        QCOMPARE(list->currentIndex().data().toString(), designer::Lang.type_TEXT);
        key(Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(grid->Cells(TStringGridTable::ColName, row), name);
        QCOMPARE(grid->Cells(TStringGridTable::ColType, row), designer::Lang.type_TEXT);
        reactivate(m);
    }
    // Steps 1 and 2: a new project and the table people with its fields name and phone.
    void newProjectWithTable()
    {
        // One fixture at a time: each installs its host for its lifetime.
        f.reset();
        f = std::make_unique<DesignerFixture>();
        m = f->main();
        m->resize(1100, 720);
        QVERIFY(QTest::qWaitForWindowActive(m));

        // 1. New project.
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m->PageControl->currentIndex(), 0);
        QCOMPARE(m->PageControl->tabText(1), QStringLiteral("Form1"));

        // 2. A table with two fields.
        f->host.inputAnswers = {QStringLiteral("people")};
        key(Qt::Key_T, Qt::ControlModifier);
        // The button's key presses it as a click does, a moment later.
        QTRY_VERIFY((table = m->findChild<TStringGridTable *>(QStringLiteral("grid_people"))));
        addField(table, 1, QStringLiteral("name"));
        addField(table, 2, QStringLiteral("phone"));
        QCOMPARE(m->GetListDBFieldsEx(QStringLiteral("people")),
                 QStringLiteral("name=%1=False\r\nphone=%1=False").arg(designer::Lang.type_TEXT));
    }
    // An open list walked with the arrow keys from its top to the item; Enter takes it.
    void walkTo(QComboBox *combo, const QString &text)
    {
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        key(Qt::Key_Home);
        for (int i = 0; i < combo->count() && list->currentIndex().data().toString() != text; ++i)
            key(Qt::Key_Down);
        QCOMPARE(list->currentIndex().data().toString(), text);
        key(Qt::Key_Return);
        QCOMPARE(combo->currentText(), text);
        reactivate(combo);
    }
    // A list of a dialog, opened by a click on it.
    void pick(QComboBox *combo, const QString &text)
    {
        QTest::mouseClick(combo, Qt::LeftButton);
        walkTo(combo, text);
    }
    // A row's list in the inspector, opened by a click on its value and F4.
    void pickRow(const QString &row, const QString &text)
    {
        QComboBox *combo = comboOf(openCell(m->Inspector, row));
        QVERIFY2(combo, qPrintable(row));
        key(Qt::Key_F4);
        walkTo(combo, text);
    }
    QString place(const char *palette, QPoint at)
    {
        QWidget *placed = FormPage::placeOn(*m, m->GetActiveDesignPanelForm(), palette, at);
        return placed ? placed->objectName() : QString();
    }
    QString textBox(QPoint at, const QString &field, const QString &filter = QString())
    {
        const QString name = place("tbEdit", at);
        pickRow(QStringLiteral("TableName"), QStringLiteral("people"));
        pickRow(QStringLiteral("FieldName"), field);
        if (!filter.isEmpty())
            pickRow(QStringLiteral("Filter"), filter);
        return name;
    }
    // A button with its caption, its action set up in the editor behind the Action row.
    QString button(QPoint at, const QString &caption,
                   const std::function<void(TfrmButtonAction &)> &setUp)
    {
        const QString name = place("tbButton", at);
        typeInto(m->Inspector, QStringLiteral("Caption"), caption, Qt::Key_Return);
        bool done = false;
        whenModal<TfrmButtonAction>([&](TfrmButtonAction *d) {
            setUp(*d);
            done = !d->isVisible();
        });
        pressEditButton(m->Inspector, QStringLiteral("Action"));
        reactivate(m->Inspector);
        if (!done)
            refused.append(caption);
        return name;
    }

    std::unique_ptr<DesignerFixture> f;
    TfrmMain *m = nullptr;
    TStringGridTable *table = nullptr;
    // The buttons whose action editor did not take what was set up.
    QStringList refused;
};

void tst_Walkthrough::firstApplication()
{
    newProjectWithTable();
    if (QTest::currentTestFailed())
        return;

    // 3. The edit form with a text box per field.
    f->host.inputAnswers = {QStringLiteral("Person")};
    key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m->PageControl->tabText(m->PageControl->currentIndex()), QStringLiteral("Person"));
    const QString nameBox = textBox(QPoint(16, 16), QStringLiteral("name"));
    const QString phoneBox = textBox(QPoint(16, 56), QStringLiteral("phone"));

    // 4. Its Save button.
    const QString save = button(QPoint(16, 96), QStringLiteral("Save"), [&](TfrmButtonAction &d) {
        pick(d.cbButtonAction, QStringLiteral("Save Record"));
        doubleClickItem(d.lbControlSaveRecord1, nameBox);
        doubleClickItem(d.lbControlSaveRecord1, phoneBox);
        pick(d.cbGeneralTableSaveRecord, QStringLiteral("people"));
        click(d.bOKSaveRecord);
    });

    // 5. The main form: a search box, a grid, New and Search.
    QTabBar *tabs = m->PageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    const QString searchBox = textBox(QPoint(16, 16), QStringLiteral("name"), QStringLiteral("%s%"));
    const QString grid = place("tbStringGrid", QPoint(16, 56));
    const QString create = button(QPoint(16, 200), QStringLiteral("New"), [&](TfrmButtonAction &d) {
        pick(d.cbButtonAction, QStringLiteral("New Record"));
        pick(d.cbFormNewRecord, QStringLiteral("Person"));
        click(d.bOKNewRecord);
    });
    const QString search =
        button(QPoint(104, 200), QStringLiteral("Search"), [&](TfrmButtonAction &d) {
            pick(d.cbButtonAction, QStringLiteral("Search"));
            doubleClickItem(d.lbControlSearch1, searchBox);
            pick(d.cbGeneralTableSearch, QStringLiteral("people"));
            doubleClickField(d.treeFieldsSearch, QStringLiteral("people"), QStringLiteral("name"));
            doubleClickField(d.treeFieldsSearch, QStringLiteral("people"), QStringLiteral("phone"));
            typeTitle(d.vlstFieldsSearch, 0, QStringLiteral("Name"));
            typeTitle(d.vlstFieldsSearch, 1, QStringLiteral("Phone"));
            pick(d.cbGridsSearch, grid);
            click(d.bOKSearch);
        });
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(',') + f->host.messageTexts().join('|')));
    QVERIFY2(f->host.messages.isEmpty(), qPrintable(f->host.messageTexts().join('|')));

    // 6. Save: the first time, under a name, in a folder of its own.
    const QString folder = f->path(QStringLiteral("Documents/Corvina/People"));
    QVERIFY(QDir().mkpath(folder));
    f->host.saveAnswers = {folder + QStringLiteral("/People.crv")};
    m->activateWindow();
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/People.crv")));

    // 7. Run starts the application the designer built beside the project.
    key(Qt::Key_F9);
    QCOMPARE(f->host.startedPrograms,
             QStringList{folder + QStringLiteral("/People.exe|") + folder + QLatin1Char('/')});
    QVERIFY2(f->host.messages.isEmpty(), qPrintable(f->host.messageTexts().join('|')));

    // The application: New opens the edit form, Save writes the person; Search with part of the
    // name finds that person alone, under the columns' titles.
    QStringList steps;
    for (const auto &[person, phone] : {std::pair{"Ada Lovelace", "555-0199"},
                                        std::pair{"Charles Babbage", "555-0100"}})
        steps << QStringLiteral("click:main.") + create
              << QStringLiteral("type:Person.") + nameBox + QLatin1Char('=') + QLatin1String(person)
              << QStringLiteral("type:Person.") + phoneBox + QLatin1Char('=') + QLatin1String(phone)
              << QStringLiteral("click:Person.") + save;
    steps << QStringLiteral("type:main.") + searchBox + QStringLiteral("=love")
          << QStringLiteral("click:main.") + search << QStringLiteral("grid:main.") + grid;
    const QStringList printed = runProbe(folder, steps);
    const QStringList rows = printed.filter(QRegularExpression(QStringLiteral("^grid\t")));
    QVERIFY2(rows == (QStringList{QStringLiteral("grid\tName\tPhone"),
                                  QStringLiteral("grid\tAda Lovelace\t555-0199")}),
             qPrintable(printed.join(QLatin1Char('\n'))));
    QCOMPARE(printed.last(), QStringLiteral("done\t"));
    QCOMPARE(databaseRows(folder, QStringLiteral("SELECT name, phone FROM people ORDER BY id")),
             (QStringList{QStringLiteral("Ada Lovelace|555-0199"),
                          QStringLiteral("Charles Babbage|555-0100")}));
}

// Step 2 alone, run in Russian as well: the keys it names make the table whatever the
// interface language.
void tst_Walkthrough::tableByKeys()
{
    QCOMPARE(designer::IsRussianSpeakingLocale(), qgetenv("LANG").startsWith("ru"));
    newProjectWithTable();
}

CORVINA_TEST(tst_Walkthrough)
#include "tst_walkthrough.moc"
