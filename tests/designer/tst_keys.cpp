// Every command's key, pressed where the keyboard is as a user has it, in the interface language
// of the run: whatever caption a language gives a command, its key still does it.
#include "DesignerFixture.h"
#include "GridInput.h"
#include "InspectorInput.h"

#include "designer/base/uLang.h"
#include "designer/inspector/uInspectorGrid.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/surface/uGrabHandle.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using designer::Lang;

namespace {

// Where the keyboard is when the key is pressed.
enum class Where {
    Tables,     // the tables page
    NameCell,   // the first field's name cell
    TypeCell,   // the type cell of the empty new-field row, its type list shown
    Surface,    // a form's surface, its text box selected
    Inspector,  // the inspector, showing the selected text box, on its TableName row
    Palette,    // the palette's text box button
};

// A project as a user has it after a few minutes: a table "people" with the field name, and
// Form1 with one text box, Edit1; nothing unsaved.
struct Project {
    DesignerFixture f;
    TfrmMain *m = f.main();
    TStringGridTable *grid = nullptr;
    TPanelForm *panel = nullptr;
    QWidget *edit = nullptr;
    bool ready = false;

    Project()
    {
        // Every window of the program is answered, none waits.
        f.host.onModal = [](QDialog &) { return std::optional<int>(QDialog::Rejected); };
        f.host.inputAnswers = {QStringLiteral("people")};
        QTest::mouseClick(m->bNewTable, Qt::LeftButton);
        grid = m->findChild<TStringGridTable *>(QStringLiteral("grid_people"));
        if (!grid)
            return;
        typeName(grid, 1, QStringLiteral("name"));
        chooseType(grid, 1, 0);
        QTabBar *tabs = m->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        panel = m->GetActiveDesignPanelForm();
        edit = FormPage::placeOn(*m, panel, "tbEdit", QPoint(16, 16));
        ProjectInfo.IsSaved = true;
        // The closed type list gives the window back its keyboard.
        m->activateWindow();
        ready = QTest::qWaitForWindowActive(m);
        f.host.messages.clear();
        f.host.inputs.clear();
    }

    void showPage(int index)
    {
        QTabBar *tabs = m->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    void putKeyboard(Where where)
    {
        switch (where) {
        case Where::Tables:
            showPage(0);
            m->ScrollBoxTables->setFocus(Qt::MouseFocusReason);
            break;
        case Where::NameCell:
            showPage(0);
            clickCell(grid, TStringGridTable::ColName, 1);
            break;
        case Where::TypeCell:
            showPage(0);
            clickCell(grid, TStringGridTable::ColType, 2);
            break;
        case Where::Surface:
            showPage(1);
            QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(2, 2));
            panel->setFocus(Qt::MouseFocusReason);
            break;
        case Where::Inspector: {
            putKeyboard(Where::Surface);
            m->Inspector->setFocus(Qt::MouseFocusReason);
            const QList<TInspectorRow> rows = m->Inspector->Rows();
            for (int row = 0; row < rows.size(); ++row)
                if (rows[row].Name == QLatin1String("TableName"))
                    m->Inspector->setCurrentIndex(m->Inspector->model()->index(row, 1));
            break;
        }
        case Where::Palette:
            showPage(1);
            m->ToolBarControls->widgetForAction(
                m->ToolBarControls->findChild<QAction *>(QStringLiteral("tbEdit")))
                ->setFocus(Qt::TabFocusReason);
            break;
        }
        QCoreApplication::processEvents();
    }

    bool onForm(const QString &name) const
    {
        return m->GetActiveDesignPanelForm()
            && m->GetActiveDesignPanelForm()->findChild<QWidget *>(name) != nullptr;
    }
    bool focusIn(const QWidget *pane) const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == pane || pane->isAncestorOf(focus));
    }
};

struct KeyCase {
    const char *command;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Where where;
    std::function<bool(Project &)> done;
    // What the user did just before, when the command needs it.
    std::function<void(Project &)> before = {};
};

// Where the keyboard was put may count as a change: the question whether to save it is
// answered No.
void keepChanges(Project &p) { p.f.host.messageAnswers = {platform::Answer::No}; }

const QList<KeyCase> &keyCases()
{
    using P = Project;
    static const QList<KeyCase> cases{
        {"New Project", Qt::Key_N, Qt::ControlModifier, Where::Surface,
         [](P &p) {
             return p.m->PageControl->count() == 2 && p.m->PageControl->currentIndex() == 0
                 && p.m->GetListDBTables().isEmpty();
         },
         keepChanges},
        {"Open project", Qt::Key_O, Qt::ControlModifier, Where::Inspector,
         [](P &p) { return p.f.host.fileDialogs.size() == 1; }, keepChanges},
        {"Save", Qt::Key_S, Qt::ControlModifier, Where::NameCell,
         [](P &p) { return p.f.host.saveDialogs.size() == 1; }},
        {"Save As", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, Where::Surface,
         [](P &p) { return p.f.host.saveDialogs.size() == 1; }},
        {"Close", Qt::Key_W, Qt::ControlModifier, Where::Tables,
         [](P &p) { return !p.m->mniSave->isEnabled() && p.m->PageControl->count() == 1; }},
        {"Exit", Qt::Key_Q, Qt::ControlModifier, Where::Inspector,
         [](P &p) { return !p.m->isVisible(); }, keepChanges},
        // A project never saved is saved before it runs: the question comes first.
        {"Run", Qt::Key_F9, {}, Where::Surface,
         [](P &p) {
             return p.f.host.messages.size() == 1
                 && p.f.host.messages[0].text.contains(Lang.Before_running_project_you_need_save_it);
         }},
        {"About", Qt::Key_F1, {}, Where::Tables,
         [](P &p) { return p.f.host.modalWindows.contains(QStringLiteral("frmAbout")); }},
        {"New Form", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, Where::NameCell,
         [](P &p) { return p.m->PageControl->tabText(2) == QLatin1String("Orders"); },
         [](P &p) { p.f.host.inputAnswers = {QStringLiteral("Orders")}; }},
        {"Delete form", Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, Where::Surface,
         [](P &p) { return p.m->PageControl->count() == 1; }},
        {"+ New table", Qt::Key_T, Qt::ControlModifier, Where::Tables,
         [](P &p) { return p.m->GetListDBTables() == QLatin1String("people\r\nOrders"); },
         [](P &p) { p.f.host.inputAnswers = {QStringLiteral("Orders")}; }},
        {"File menu", Qt::Key_F, Qt::AltModifier, Where::Surface,
         [](P &p) { return QApplication::activePopupWidget() == p.m->mnFile; }},
        {"Project menu", Qt::Key_P, Qt::AltModifier, Where::NameCell,
         [](P &p) { return QApplication::activePopupWidget() == p.m->mnProject; }},
        {"Menu bar", Qt::Key_F10, {}, Where::Inspector,
         [](P &p) { return QApplication::activePopupWidget() == p.m->mnFile; }},
        {"Object inspector", Qt::Key_F11, {}, Where::Surface,
         [](P &p) { return p.focusIn(p.m->Inspector) && !p.m->isDesignerFocused; }},
        {"Structure", Qt::Key_F11, Qt::ShiftModifier | Qt::AltModifier, Where::Inspector,
         [](P &p) { return p.focusIn(p.m->treeControls); }},
        {"Form surface", Qt::Key_F12, {}, Where::Inspector,
         [](P &p) { return QApplication::focusWidget() == p.panel && p.m->isDesignerFocused; }},
        {"Cut", Qt::Key_X, Qt::ControlModifier, Where::Surface,
         [](P &p) {
             return !p.onForm(QStringLiteral("Edit1"))
                 && QApplication::clipboard()->text().contains(QLatin1String("Edit1"));
         }},
        {"Copy", Qt::Key_C, Qt::ControlModifier, Where::Surface,
         [](P &p) {
             return p.onForm(QStringLiteral("Edit1"))
                 && QApplication::clipboard()->text().contains(QLatin1String("Edit1"));
         },
         [](P &) { QApplication::clipboard()->setText(QStringLiteral("nothing")); }},
        {"Paste", Qt::Key_V, Qt::ControlModifier, Where::Surface,
         [](P &p) { return p.onForm(QStringLiteral("Edit1")) && p.onForm(QStringLiteral("Edit2")); },
         [](P &p) {
             p.putKeyboard(Where::Surface);
             QTest::keyClick(p.panel, Qt::Key_C, Qt::ControlModifier);
         }},
        {"Delete control", Qt::Key_Delete, {}, Where::Surface,
         [](P &p) { return !p.onForm(QStringLiteral("Edit1")); }},
        {"Place from the palette", Qt::Key_Return, {}, Where::Palette,
         [](P &p) { return p.onForm(QStringLiteral("Edit2")); }},
        // The list opens on the type it would give: TEXT for an empty cell, highlighted.
        {"Type list", Qt::Key_F4, {}, Where::TypeCell,
         [](P &p) {
             QAbstractItemView *list = p.grid->ComboBox->view();
             return list->isVisible() && list->currentIndex().row() == 0
                 && list->selectionModel()->isSelected(list->currentIndex());
         }},
        {"Not null", Qt::Key_Space, {}, Where::NameCell,
         [](P &p) { return p.grid->CheckValue(1); }},
        {"Delete field", Qt::Key_Delete, Qt::ControlModifier, Where::NameCell,
         [](P &p) { return p.m->GetListDBFields(QStringLiteral("people")).isEmpty(); }},
        // The empty TableName row's list opens on its first table, highlighted: what Enter
        // takes and where Down steps on from.
        {"Inspector list", Qt::Key_F4, {}, Where::Inspector,
         [](P &p) {
             const QList<QComboBox *> lists = p.m->Inspector->findChildren<QComboBox *>();
             return std::any_of(lists.begin(), lists.end(), [](QComboBox *list) {
                 QAbstractItemView *view = list->view();
                 return view->isVisible() && view->currentIndex().row() == 0
                     && view->currentIndex().data().toString() == QLatin1String("people")
                     && view->selectionModel()->isSelected(view->currentIndex());
             });
         }},
    };
    return cases;
}

} // namespace

class tst_DesignerKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandKeys_data();
    void commandKeys();
    void newTableTakesTheKeyboard();
};

void tst_DesignerKeys::initTestCase()
{
    const QByteArray texts = qgetenv("CORVINA_EXPECT_TEXTS");
    if (texts.isEmpty())
        QSKIP("Run through CTest, which names the locale and what it must give");
    QCOMPARE(designer::IsRussianSpeakingLocale(), texts == "ru");
}

void tst_DesignerKeys::commandKeys_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < keyCases().size(); ++i)
        QTest::addRow("%s", keyCases()[i].command) << i;
}

void tst_DesignerKeys::commandKeys()
{
    QFETCH(int, index);
    const KeyCase &c = keyCases()[index];
    Project p;
    QVERIFY(p.grid && p.edit && p.ready);
    if (c.before)
        c.before(p);
    p.putKeyboard(c.where);
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : p.m;
    QTest::keyClick(target, c.key, c.modifiers);
    // A button's key presses it as a click does, a moment later.
    bool done = false;
    for (int waited = 0; !(done = c.done(p)) && waited < 500; waited += 50)
        QTest::qWait(50);
    // A menu or a list the key opened is closed again.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QVERIFY2(done, c.command);
}

// Ctrl+T and the table's name, then the first field typed with no click: the keyboard is in the
// new table's first "Field name" cell, wherever it was before (here the Structure tree).
void tst_DesignerKeys::newTableTakesTheKeyboard()
{
    Project p;
    QVERIFY(p.grid && p.edit && p.ready);
    p.putKeyboard(Where::Surface);
    p.m->treeControls->setFocus(Qt::MouseFocusReason);
    p.showPage(0);
    QCoreApplication::processEvents();
    const auto key = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *target = QApplication::focusWidget();
        if (QWidget *popup = QApplication::activePopupWidget())
            target = popup->focusWidget() ? popup->focusWidget() : popup;
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    };
    p.f.host.inputAnswers = {QStringLiteral("places")};
    key(Qt::Key_T, Qt::ControlModifier);
    TStringGridTable *grid = nullptr;
    QTRY_VERIFY((grid = p.m->TableEditor().GridOf(QStringLiteral("places"))));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->currentIndex().column(), int(TStringGridTable::ColName));
    // Each letter where the keyboard is: the first opens the cell's editor.
    for (const QChar c : QStringLiteral("name"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    key(Qt::Key_Return);
    key(Qt::Key_Right);
    QVERIFY(grid->ComboBox->isVisible());
    key(Qt::Key_F4);
    QTRY_VERIFY(grid->ComboBox->view()->isVisible());
    key(Qt::Key_Return);
    QCOMPARE(p.m->GetListDBFieldsEx(QStringLiteral("places")),
             QStringLiteral("name=%1=False").arg(Lang.type_TEXT));
    QCOMPARE(grid->RowCount(), 3);
}

CORVINA_TEST(tst_DesignerKeys)
#include "tst_keys.moc"
