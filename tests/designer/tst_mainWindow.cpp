#include "DesignerFixture.h"
#include "InspectorInput.h"
#include "QueryEditorInput.h"

#include "designer/base/uLang.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/surface/uDesignControls.h"
#include "designer/inspector/uInspectorGrid.h"
#include "designer/surface/uDesigner.h"
#include "formats/IniFile.h"
#include "tests/support/Files.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <tuple>

using designer::Lang;
using platform::Answer;

namespace {

// Counts the keys that reach a widget.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget *widget) { widget->installEventFilter(this); }
    int keys = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The modifier keys that a click with Ctrl presses first are not counted.
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Control)
            ++keys;
        return false;
    }
};

void clickToolButton(QToolBar *bar, QAction *action)
{
    QWidget *button = bar->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickTab(QTabWidget *pages, int index)
{
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, DrawnTabRect(*bar, index).center());
    QCOMPARE(pages->currentIndex(), index);
}

QString readProjectKey(const QString &file, const char *key)
{
    return formats::IniFile(file).readString(QStringLiteral("info"), QString::fromLatin1(key));
}

// The first accessible object below the interface with the role and, when given, the name.
QAccessibleInterface *findAccessible(QAccessibleInterface *in, QAccessible::Role role,
                                     const QString &name = QString())
{
    if (!in)
        return nullptr;
    for (int i = 0; i < in->childCount(); ++i) {
        QAccessibleInterface *child = in->child(i);
        if (!child)
            continue;
        if (child->role() == role && (name.isNull() || child->text(QAccessible::Name) == name))
            return child;
        if (QAccessibleInterface *found = findAccessible(child, role, name))
            return found;
    }
    return nullptr;
}

// The texts of a table's first column, row by row, as an accessible table tells them.
QStringList accessibleFirstColumn(QAccessibleInterface *table)
{
    QStringList texts;
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    if (!cells)
        return texts;
    for (int row = 0; row < cells->rowCount(); ++row)
        if (QAccessibleInterface *cell = cells->cellAt(row, 0))
            texts.append(cell->text(QAccessible::Name));
    return texts;
}

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void startsWithNewProject();
    void mainWindowClientArea();
    void panesShowTheProjectOnScreen();
    void saveAsRefusesBlankInNameAndWritesProjectFile();
    void saveAsAsksBeforeAnotherProjectsFiles();
    void openReadsVersionsAndNamesTheProject();
    void refusedOpenNamesNoProject_data();
    void refusedOpenNamesNoProject();
    void promptBeforeCommands_data();
    void promptBeforeCommands();
    void vanishedFolderSaveTellsWhyAndCancelKeepsTheWork_data();
    void vanishedFolderSaveTellsWhyAndCancelKeepsTheWork();
    void savedProjectIsNotAskedAbout();
    void saveAfterProjectFileDeletedAsksForName();
    void closeDisablesProjectCommandsUntilOpen();
    void newTableNames_data();
    void newTableNames();
    void newAndDeletedForms();
    void designSurfaceKeys();
    void promotionalWindowOncePerStart();
    void accessibleNamesAndRoles();
};

void tst_MainWindow::startsWithNewProject()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvina"));
    QCOMPARE(m->PageControl->count(), 2);
    QCOMPARE(m->PageControl->currentIndex(), 0);
    QCOMPARE(m->PageControl->tabText(0), QStringLiteral("Database tables"));
    QCOMPARE(m->PageControl->tabText(1), QStringLiteral("Form1"));
    QVERIFY(m->Components.Find(QStringLiteral("form1")));
    QVERIFY(ProjectInfo.IsSaved);
    QVERIFY(!ProjectInfo.IsTablesChange);
    QVERIFY(ProjectInfo.ProjectFile.isEmpty());
    QCOMPARE(ProjectInfo.verTables, 1);
    QCOMPARE(ProjectInfo.verForms, 1);
    // The projects folder is made under the documents folder, and both dialogs start there.
    const QString projects = f.path(QStringLiteral("Documents/Corvina/"));
    QCOMPARE(ProjectInfo.MyDocumentAppName, projects);
    QVERIFY(QDir(projects).exists());
    QVERIFY(!m->ToolBarControls->isEnabled());
    m->mniOpenProject->trigger();
    QCOMPARE(f.host.fileDialogs.size(), 1);
    QCOMPARE(f.host.fileDialogs[0].folder, projects);
    QCOMPARE(f.host.fileDialogs[0].filter, QStringLiteral("Corvina Project (*.crv);;All files (*.*)"));
    m->mniSaveAs->trigger();
    QCOMPARE(f.host.saveDialogs.size(), 1);
    QCOMPARE(f.host.saveDialogs[0].folder, projects);
    QCOMPARE(f.host.saveDialogs[0].defaultSuffix, QStringLiteral("crv"));
    // Both were cancelled: nothing changed.
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvina"));
    QCOMPARE(m->PageControl->count(), 2);
}

// Not maximised, the window's client area below the menu bar is 787 x 600.
void tst_MainWindow::mainWindowClientArea()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    QCOMPARE(QSize(m->width(), m->height() - m->menuBar()->height()), QSize(787, 600));
}

// After New, Open, a failed Open and Close, the caption, the Structure tree, the save dialog
// and the button action editor name the project on screen, never the one before.
void tst_MainWindow::panesShowTheProjectOnScreen()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(QTest::qWaitForWindowActive(m));
    const auto treeRows = [m] {
        return accessibleFirstColumn(QAccessible::queryAccessibleInterface(m->treeControls));
    };
    const auto placeOnShownForm = [m](const char *button, QPoint pos) {
        return FormPage::placeOn(*m, m->GetActiveDesignPanelForm(), button, pos);
    };
    // The Search page of the action editor on a new button: its table tree as shown.
    const auto searchTreeOfNewButton = [&] {
        auto *button = qobject_cast<TdbButton *>(placeOnShownForm("tbButton", QPoint(16, 16)));
        QStringList tree{QStringLiteral("<not shown>")};
        int resultRows = -1;
        whenModal<TfrmButtonAction>([&](TfrmButtonAction *d) {
            // Search, in either language.
            choose(d->cbButtonAction,
                   d->cbButtonAction->itemText(int(formats::TActionDbType::adbSearch)));
            if (d->cbGeneralTableSearch->count() > 0)
                choose(d->cbGeneralTableSearch, d->cbGeneralTableSearch->itemText(0));
            tree = treeOf(d->treeFieldsSearch);
            resultRows = d->vlstFieldsSearch->rowCount();
        });
        m->InspectorControl(button);
        pressEditButton(m->Inspector, QStringLiteral("Action"));
        // The offscreen platform leaves the closed dialog active.
        reactivate(m);
        return std::make_pair(tree, resultRows);
    };
    const auto saveAs = [&](const QString &name) {
        QVERIFY(QDir().mkpath(f.path(name)));
        f.host.saveAnswers = {f.path(name + QLatin1Char('/') + name + QStringLiteral(".crv"))};
        m->mniSaveAs->trigger();
        QCOMPARE(m->windowTitle(), name + QStringLiteral(" - Corvina"));
    };

    f.host.inputAnswers = {QStringLiteral("People")};
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);
    clickTab(m->PageControl, 1);
    QCOMPARE(searchTreeOfNewButton(), std::make_pair(QStringList{"People:"}, 0));
    placeOnShownForm("tbEdit", QPoint(16, 64));
    QCOMPARE(treeRows(), (QStringList{"Form1", "Button1", "Edit1"}));
    saveAs(QStringLiteral("First"));

    // New, by its key: the tables page, nothing in the tree, a save dialog of its own, and the
    // palette's class of the project before no longer chosen.
    QVERIFY(m->ScrollBoxTables->widget()->height() > 0);
    m->Palette->Button(formats::TControlClass::TdbEdit)->trigger();
    QVERIFY(m->Palette->ChosenClass().has_value());
    QTest::keyClick(m, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!m->Palette->ChosenClass().has_value());
    QCOMPARE(m->PageControl->currentIndex(), 0);
    QCOMPARE(treeRows(), QStringList());
    // No sheet is left on the tables page for the tables that went.
    QCOMPARE(m->ScrollBoxTables->widget()->height(), 0);
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvina"));
    m->mniSaveAs->trigger();
    QCOMPARE(f.host.saveDialogs.last().folder, ProjectInfo.MyDocumentAppName);
    QCOMPARE(f.host.saveDialogs.last().fileName, QString());
    clickTab(m->PageControl, 1);
    QCOMPARE(treeRows(), QStringList{"Form1"});
    QCOMPARE(searchTreeOfNewButton(), std::make_pair(QStringList(), 0));
    QCOMPARE(treeRows(), (QStringList{"Form1", "Button1"}));
    saveAs(QStringLiteral("Second"));

    // Open, by the menu's key: the tree is that of the form shown.
    f.host.fileAnswers = {f.path(QStringLiteral("First/First.crv"))};
    QTest::keyClick(m, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m->windowTitle(), QStringLiteral("First - Corvina"));
    QCOMPARE(m->PageControl->currentIndex(), 1);
    QCOMPARE(treeRows(), (QStringList{"Form1", "Button1", "Edit1"}));
    // Open on the toolbar, from the tables page; its dialog proposes the project file open,
    // a name it can open as it stands.
    clickTab(m->PageControl, 0);
    f.host.fileAnswers = {f.path(QStringLiteral("Second/Second.crv"))};
    clickToolButton(m->ToolBar, m->tbOpen);
    QCOMPARE(f.host.fileDialogs.last().folder, f.path(QStringLiteral("First/")));
    QCOMPARE(f.host.fileDialogs.last().fileName, QStringLiteral("First.crv"));
    QCOMPARE(m->windowTitle(), QStringLiteral("Second - Corvina"));
    QCOMPARE(m->PageControl->currentIndex(), 1);
    QCOMPARE(treeRows(), (QStringList{"Form1", "Button1"}));

    // An Open that fails leaves no project open, and the caption names none.
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Damaged"))));
    writeBytes(f.path(QStringLiteral("Damaged/Damaged.crv")), "[info]\r\nverTables=1\r\n");
    writeBytes(f.path(QStringLiteral("Damaged/forms.xml")), "<main><Form1");
    f.host.fileAnswers = {f.path(QStringLiteral("Damaged/Damaged.crv"))};
    m->mniOpenProject->trigger();
    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(m->PageControl->count(), 1);
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvina"));
    QCOMPARE(treeRows(), QStringList());

    // Close, by its key, after an Open.
    f.host.fileAnswers = {f.path(QStringLiteral("First/First.crv"))};
    m->mniOpenProject->trigger();
    QCOMPARE(treeRows(), (QStringList{"Form1", "Button1", "Edit1"}));
    QTest::keyClick(m, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(m->PageControl->count(), 1);
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvina"));
    QCOMPARE(treeRows(), QStringList());
    QCOMPARE(m->ScrollBoxTables->widget()->height(), 0);
}

void tst_MainWindow::saveAsRefusesBlankInNameAndWritesProjectFile()
{
    DesignerFixture f;
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("My Files"))));
    const QString refused = f.path(QStringLiteral("My Files/My Project.crv"));
    const QString accepted = f.path(QStringLiteral("My Files/Proj.crv"));
    f.host.saveAnswers = {refused, accepted};
    clickToolButton(f.main()->ToolBar, f.main()->tbSaveAll);

    QCOMPARE(f.host.messageTexts(), QStringList{QStringLiteral("Name of the project can not contain spaces.")});
    QCOMPARE(f.host.messages[0].caption, QStringLiteral("Error"));
    QCOMPARE(f.host.saveDialogs.size(), 2);
    QCOMPARE(f.host.saveDialogs[1].fileName, QStringLiteral("My Project.crv"));
    QCOMPARE(f.host.saveDialogs[1].folder, f.path(QStringLiteral("My Files")));
    QVERIFY(!QFile::exists(refused));
    QCOMPARE(readProjectKey(accepted, "verTables"), QStringLiteral("1"));
    QCOMPARE(readProjectKey(accepted, "verForms"), QStringLiteral("1"));
    QVERIFY(QDir(f.path(QStringLiteral("My Files/Report"))).exists());
    QCOMPARE(ProjectInfo.ProjectName, QStringLiteral("Proj"));
    QCOMPARE(ProjectInfo.Path, f.path(QStringLiteral("My Files/")));
    QCOMPARE(f.main()->windowTitle(), QStringLiteral("Proj - Corvina"));
    QVERIFY(ProjectInfo.IsSaved);

    // The dialogs now start in the project folder and propose the project's name.
    f.main()->mniSaveAs->trigger();
    QCOMPARE(f.host.saveDialogs.last().folder, f.path(QStringLiteral("My Files/")));
    QCOMPARE(f.host.saveDialogs.last().fileName, QStringLiteral("Proj"));
}

// Another project's tables and forms in the chosen folder are replaced only on Yes; No brings the
// dialog back. A project saved again into its own folder is not asked about.
void tst_MainWindow::saveAsAsksBeforeAnotherProjectsFiles()
{
    DesignerFixture f;
    const QString first = f.path(QStringLiteral("First.crv"));
    writeBytes(first, "[info]\r\nverTables=1\r\nverForms=1\r\n");
    writeBytes(f.path(QStringLiteral("tables.ini")), "[kept]\r\nisdictionary=0\r\n");
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Second"))));
    const QString second = f.path(QStringLiteral("Second/Second.crv"));
    f.host.saveAnswers = {f.path(QStringLiteral("Second.crv")), second};
    f.host.messageAnswers = {platform::Answer::No};
    f.main()->mniSaveAs->trigger();
    QCOMPARE(f.host.messageTexts(),
             QStringList{Lang.Folder_holds_another_project.arg(
                 QDir::toNativeSeparators(f.folder.path()))});
    QCOMPARE(f.host.messages[0].buttons, platform::Buttons::YesNo);
    QCOMPARE(f.host.saveDialogs.size(), 2);
    QCOMPARE(f.host.saveDialogs[1].fileName, QStringLiteral("Second.crv"));
    QCOMPARE(readBytes(f.path(QStringLiteral("tables.ini"))),
             QByteArray("[kept]\r\nisdictionary=0\r\n"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Second.crv"))));
    QVERIFY(QFile::exists(second));
    QVERIFY(QFile::exists(f.path(QStringLiteral("Second/forms.xml"))));
    QCOMPARE(ProjectInfo.ProjectFile, second);

    // Its own folder, under its own name: no question. Yes replaces the other project's files.
    f.host.messages.clear();
    f.host.saveAnswers = {second, f.path(QStringLiteral("Third.crv"))};
    f.main()->mniSaveAs->trigger();
    QVERIFY(f.host.messages.isEmpty());
    f.main()->mniSaveAs->trigger();
    QCOMPARE(f.host.messages.size(), 1);
    QVERIFY(readBytes(f.path(QStringLiteral("tables.ini"))) != "[kept]\r\nisdictionary=0\r\n");
}

void tst_MainWindow::openReadsVersionsAndNamesTheProject()
{
    DesignerFixture f;
    const QString project = f.path(QStringLiteral("Old.crv"));
    writeBytes(project, "[info]\r\nverTables=7\r\nverForms=3\r\n");
    f.host.fileAnswers = {project};
    clickToolButton(f.main()->ToolBar, f.main()->tbOpen);
    QCOMPARE(ProjectInfo.verTables, 7);
    QCOMPARE(ProjectInfo.verForms, 3);
    QCOMPARE(f.main()->windowTitle(), QStringLiteral("Old - Corvina"));
    QVERIFY(QDir(f.path(QStringLiteral("Report"))).exists());
    QVERIFY(f.main()->mniSave->isEnabled());

    // The versions go unchanged into the next project file.
    const QString copy = f.path(QStringLiteral("Copy.crv"));
    f.host.saveAnswers = {copy};
    f.main()->mniSaveAs->trigger();
    QCOMPARE(readProjectKey(copy, "verTables"), QStringLiteral("7"));
    QCOMPARE(readProjectKey(copy, "verForms"), QStringLiteral("3"));

    // Four characters always go: "abc" names no project; a missing file has version 0.
    f.host.fileAnswers = {f.path(QStringLiteral("abc"))};
    f.main()->mniOpenProject->trigger();
    QCOMPARE(ProjectInfo.ProjectName, QString());
    QCOMPARE(f.main()->windowTitle(), QStringLiteral(" - Corvina"));
    QCOMPARE(ProjectInfo.verTables, 0);
    QCOMPARE(ProjectInfo.verForms, 0);
}

void tst_MainWindow::refusedOpenNamesNoProject_data()
{
    QTest::addColumn<QString>("refused"); // the file of the second project that cannot be read
    QTest::addColumn<QString>("says");    // how the message begins
    QTest::newRow("forms file") << "forms.xml" << "The forms of the project cannot be read from ";
    QTest::newRow("tables file") << "tables.ini" << "Unable to read ";
    QTest::newRow("project file") << "Second.crv" << "Unable to read ";
}

// After an Open that is refused, whichever of the project's files refuses it, no project is
// open: the caption, like the panes, names none, and nothing can be saved over the files.
void tst_MainWindow::refusedOpenNamesNoProject()
{
    QFETCH(QString, refused);
    QFETCH(QString, says);
    DesignerFixture f;
    TfrmMain *m = f.main();
    for (const char *name : {"First", "Second"}) {
        const QString folder = f.path(QLatin1String(name));
        QVERIFY(QDir().mkpath(folder));
        writeBytes(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".crv"),
                   "[info]\r\nverTables=1\r\nverForms=1\r\n");
        writeBytes(folder + QStringLiteral("/forms.xml"), "<main><Form1/></main>");
    }
    // A folder in the place of a file cannot be read; a forms file cut short is no XML.
    const QString second = f.path(QStringLiteral("Second/"));
    if (refused == QLatin1String("forms.xml")) {
        writeBytes(second + refused, "<main><Form1");
    } else {
        QFile::remove(second + refused);
        QVERIFY(QDir().mkpath(second + refused + QStringLiteral("/inside")));
    }
    f.host.fileAnswers = {f.path(QStringLiteral("First/First.crv"))};
    m->mniOpenProject->trigger();
    QCOMPARE(f.host.messageTexts(), QStringList());
    QCOMPARE(m->windowTitle(), QStringLiteral("First - Corvina"));

    f.host.fileAnswers = {second + QStringLiteral("Second.crv")};
    m->mniOpenProject->trigger();
    QCOMPARE(f.host.messages.size(), 1);
    QVERIFY2(f.host.messages[0].text.startsWith(says), qPrintable(f.host.messages[0].text));
    QCOMPARE(m->windowTitle(), QStringLiteral("Corvina"));
    QCOMPARE(m->PageControl->count(), 1);
    QCOMPARE(m->treeControls->topLevelItemCount(), 0);
    for (QAction *action : {m->mniSave, m->mniSaveAs, m->mniCloseProject, m->mniRun})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
}

// Each command on a project with unsaved changes: Cancel keeps everything, No goes on, Yes
// saves first; a never-saved project's save dialog, cancelled, cancels the command and the
// work stays open as it was.
void tst_MainWindow::promptBeforeCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveChosen"); // the save dialog after Yes gives a name
    for (const char *command : {"New", "Open", "OpenToolbar", "Close", "Exit"}) {
        for (const auto answer : {Answer::Cancel, Answer::No})
            QTest::addRow("%s-%d", command, int(answer)) << QString::fromLatin1(command) << int(answer) << false;
        QTest::addRow("%s-Yes-saved", command) << QString::fromLatin1(command) << int(Answer::Yes) << true;
        QTest::addRow("%s-Yes-dialog-cancelled", command)
            << QString::fromLatin1(command) << int(Answer::Yes) << false;
    }
}

void tst_MainWindow::promptBeforeCommands()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, saveChosen);
    DesignerFixture f;
    TfrmMain *m = f.main();
    f.host.inputAnswers = {QStringLiteral("Customers"), QStringLiteral("Orders")};
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);
    clickToolButton(m->ToolBar, m->tbNewForm);
    QVERIFY(m->Components.Find(QStringLiteral("grid_Customers")));
    QVERIFY(m->Components.Find(QStringLiteral("Orders")));
    QVERIFY(!ProjectInfo.IsSaved);

    const QString other = f.path(QStringLiteral("Other.crv"));
    writeBytes(other, "[info]\r\nverTables=1\r\nverForms=1\r\n");
    const QString saved = f.path(QStringLiteral("Saved/Saved.crv"));
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Saved"))));
    if (saveChosen)
        f.host.saveAnswers = {saved};
    f.host.fileAnswers = {other};
    f.host.messageAnswers = {Answer(answer)};
    if (command == QLatin1String("New"))
        m->mniNewProject->trigger();
    else if (command == QLatin1String("Open"))
        m->mniOpenProject->trigger();
    else if (command == QLatin1String("OpenToolbar"))
        clickToolButton(m->ToolBar, m->tbOpen);
    else if (command == QLatin1String("Close"))
        m->mniCloseProject->trigger();
    else
        m->mniClose->trigger();

    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(f.host.messages[0].text, Lang.Save_changes_to_project);
    QCOMPARE(f.host.messages[0].caption, QStringLiteral("Confirm..."));
    QCOMPARE(f.host.messages[0].buttons, platform::Buttons::YesNoCancel);
    QCOMPARE(f.host.saveDialogs.size(), answer == int(Answer::Yes) ? 1 : 0);
    // What Yes saved is on disk, the new table and form in it.
    QCOMPARE(QFile::exists(saved), saveChosen);
    if (saveChosen) {
        QVERIFY(readBytes(f.path(QStringLiteral("Saved/tables.ini"))).contains("[Customers]"));
        QVERIFY(QFile::exists(f.path(QStringLiteral("Saved/forms.xml"))));
    }

    const bool carriedOut = answer == int(Answer::No) || saveChosen;
    if (command == QLatin1String("Exit")) {
        QCOMPARE(m->isVisible(), !carriedOut);
        if (carriedOut)
            return;
    } else if (command == QLatin1String("Close")) {
        QCOMPARE(m->mniSave->isEnabled(), !carriedOut);
    } else if (command.startsWith(QLatin1String("Open"))) {
        QCOMPARE(m->windowTitle(), carriedOut ? QStringLiteral("Other - Corvina")
                                              : QStringLiteral("Corvina"));
    } else {
        QCOMPARE(m->PageControl->count(), carriedOut ? 2 : 3);
    }
    QCOMPARE(!m->Components.Find(QStringLiteral("grid_Customers")), carriedOut);
    QCOMPARE(!m->Components.Find(QStringLiteral("Orders")), carriedOut);
    QCOMPARE(ProjectInfo.IsSaved, carriedOut);
    if (!carriedOut) {
        // The work is still open as it was: both forms, the table, nothing reset.
        QCOMPARE(m->PageControl->count(), 3);
        QVERIFY(m->Components.Find(QStringLiteral("Form1")));
        QVERIFY(ProjectInfo.IsTablesChange);
        QVERIFY(ProjectInfo.ProjectFile.isEmpty());
        QVERIFY(m->mniSave->isEnabled());
    }
}

// The project folder was deleted while the project was open: Save says so and asks for a
// place, and a cancelled dialog cancels the command, Run and Exit among them.
void tst_MainWindow::vanishedFolderSaveTellsWhyAndCancelKeepsTheWork_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"Save", "New", "Open", "Close", "Exit", "Run"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void tst_MainWindow::vanishedFolderSaveTellsWhyAndCancelKeepsTheWork()
{
    QFETCH(QString, command);
    DesignerFixture f;
    TfrmMain *m = f.main();
    const QString folder = f.path(QStringLiteral("Gone/"));
    QVERIFY(QDir().mkpath(folder));
    f.host.saveAnswers = {folder + QStringLiteral("Gone.crv")};
    m->mniSaveAs->trigger();
    QVERIFY(ProjectInfo.IsSaved);
    f.host.inputAnswers = {QStringLiteral("Customers")};
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);
    QVERIFY(QDir(folder).removeRecursively());
    const QString other = f.path(QStringLiteral("Other.crv"));
    writeBytes(other, "[info]\r\nverTables=1\r\nverForms=1\r\n");
    f.host.fileAnswers = {other};
    f.host.messages.clear();
    f.host.saveDialogs.clear();
    const bool prompted = command != QLatin1String("Save") && command != QLatin1String("Run");
    f.host.messageAnswers = {Answer::Yes, Answer::Ok};
    if (!prompted)
        f.host.messageAnswers = {Answer::Ok};

    QVERIFY(QTest::qWaitForWindowActive(m));
    if (command == QLatin1String("Save"))
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
    else if (command == QLatin1String("New"))
        m->mniNewProject->trigger();
    else if (command == QLatin1String("Open"))
        m->mniOpenProject->trigger();
    else if (command == QLatin1String("Close"))
        m->mniCloseProject->trigger();
    else if (command == QLatin1String("Exit"))
        m->mniClose->trigger();
    else
        QTest::keyClick(m, Qt::Key_F9);

    QStringList expected;
    if (prompted)
        expected.append(Lang.Save_changes_to_project);
    expected.append(Lang.Project_folder_not_found.arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(f.host.messageTexts(), expected);
    QCOMPARE(f.host.messages.last().caption, Lang.Error);
    // The dialog, cancelled, starts where a folder is.
    QCOMPARE(f.host.saveDialogs.size(), 1);
    QCOMPARE(f.host.saveDialogs[0].folder, ProjectInfo.MyDocumentAppName);
    QVERIFY(m->isVisible());
    QVERIFY(!ProjectInfo.IsSaved);
    QVERIFY(m->Components.Find(QStringLiteral("grid_Customers")));
    QVERIFY(m->Components.Find(QStringLiteral("Form1")));
    QCOMPARE(m->windowTitle(), QStringLiteral("Gone - Corvina"));
    QVERIFY(f.host.startedPrograms.isEmpty());
    QVERIFY(!QDir(folder).exists());

    // Saved somewhere else, the command goes on the next time.
    const QString elsewhere = f.path(QStringLiteral("Elsewhere/Gone.crv"));
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Elsewhere"))));
    f.host.saveAnswers = {elsewhere};
    m->mniSave->trigger();
    QVERIFY(ProjectInfo.IsSaved);
    QVERIFY(readBytes(f.path(QStringLiteral("Elsewhere/tables.ini"))).contains("[Customers]"));
}

void tst_MainWindow::savedProjectIsNotAskedAbout()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    m->mniNewProject->trigger();
    m->mniCloseProject->trigger();
    f.host.fileAnswers = {f.path(QStringLiteral("None.crv"))};
    m->mniOpenProject->trigger();
    m->mniClose->trigger();
    QVERIFY(f.host.messages.isEmpty());
    QVERIFY(!m->isVisible());
}

void tst_MainWindow::saveAfterProjectFileDeletedAsksForName()
{
    DesignerFixture f;
    const QString project = f.path(QStringLiteral("Gone.crv"));
    f.host.saveAnswers = {project};
    f.main()->mniSave->trigger();
    QCOMPARE(f.host.saveDialogs.size(), 1);
    QVERIFY(QFile::exists(project));

    // Saved in place while the file is there.
    f.main()->mniSave->trigger();
    QCOMPARE(f.host.saveDialogs.size(), 1);

    QVERIFY(QFile::remove(project));
    f.host.saveAnswers = {project};
    QVERIFY(QTest::qWaitForWindowActive(f.main()));
    QTest::keyClick(f.main(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.host.saveDialogs.size(), 2);
    QVERIFY(QFile::exists(project));
}

void tst_MainWindow::closeDisablesProjectCommandsUntilOpen()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    m->mniCloseProject->trigger();
    for (QAction *action : {m->mniSave, m->mniSaveAs, m->mniCloseProject, m->mniRun, m->tbSaveAll,
                            m->tbNewForm, m->tbDeleteForm, m->tbRun})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(!m->bNewTable->isEnabled());
    QVERIFY(!m->Inspector->isEnabled());
    QCOMPARE(m->PageControl->count(), 1);
    for (QAction *action : {m->mniNewProject, m->mniOpenProject, m->mniClose, m->mniAbout, m->tbOpen})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));

    const QString project = f.path(QStringLiteral("Back.crv"));
    writeBytes(project, "[info]\r\nverTables=2\r\nverForms=2\r\n");
    f.host.fileAnswers = {project};
    m->mniOpenProject->trigger();
    QVERIFY(m->mniSave->isEnabled());
    QVERIFY(m->bNewTable->isEnabled());
    QCOMPARE(m->windowTitle(), QStringLiteral("Back - Corvina"));
}

void tst_MainWindow::newTableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("reserved") << "Group" << "You can not use this name for the table.";
    QTest::newRow("reserved capitals") << "GROUP" << "You can not use this name for the table.";
    QTest::newRow("a word of SQL") << "Order" << "You can not use this name for the table.";
    QTest::newRow("another word of SQL") << "select" << "You can not use this name for the table.";
    QTest::newRow("existing in other case") << "customers" << "This table name is already exists.";
    QTest::newRow("digit first") << "1st" << "The first character in the name of the table can not be a number.";
    QTest::newRow("blank") << "my table" << "The name of the table may be the only English characters.";
    QTest::newRow("underscore") << "my_table" << "The name of the table may be the only English characters.";
    QTest::newRow("not Latin") << "Клиенты" << "The name of the table may be the only English characters.";
    QTest::newRow("new") << "Orders2" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_MainWindow::newTableNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    DesignerFixture f;
    TfrmMain *m = f.main();
    f.host.inputAnswers = {QStringLiteral("Customers"), name};
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);
    ProjectInfo.IsSaved = true;
    ProjectInfo.IsTablesChange = false;
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);

    QCOMPARE(f.host.inputs.last().caption, QStringLiteral("The new database table"));
    QCOMPARE(f.host.inputs.last().prompt, QStringLiteral("Enter the name of the table"));
    QCOMPARE(f.host.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused name is asked for again, as it was typed.
    QCOMPARE(f.host.inputs.size(), message.isEmpty() ? 2 : 3);
    QCOMPARE(f.host.inputs.last().value, message.isEmpty() ? QString() : name);
    const bool created = message.isEmpty() && !name.isEmpty();
    QCOMPARE(!ProjectInfo.IsSaved, created);
    QCOMPARE(ProjectInfo.IsTablesChange, created);
    if (created)
        QVERIFY(m->Components.Find(QStringLiteral("grid_") + name));
}

void tst_MainWindow::newAndDeletedForms()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    // A name that is no component name, or one the main window has, creates nothing.
    // A refused name is asked for again, as it was typed.
    f.host.inputAnswers = {QStringLiteral("2nd"), QStringLiteral("FORM1"), QStringLiteral("Orders")};
    clickToolButton(m->ToolBar, m->tbNewForm);
    QCOMPARE(f.host.messageTexts(), (QStringList{QStringLiteral("''2nd'' is not a valid component name."),
                                                 QStringLiteral("A component named FORM1 already exists.")}));
    QCOMPARE(f.host.inputs.size(), 3);
    QCOMPARE(f.host.inputs[1].value, QStringLiteral("2nd"));
    QCOMPARE(f.host.inputs[2].value, QStringLiteral("FORM1"));
    QCOMPARE(f.host.inputs[0].caption, QStringLiteral("The new form"));
    QCOMPARE(f.host.inputs[0].prompt, QStringLiteral("Enter the name of the form"));
    QCOMPARE(m->PageControl->count(), 3);
    QCOMPARE(m->PageControl->tabText(2), QStringLiteral("Orders"));
    QCOMPARE(m->PageControl->currentIndex(), 2);
    QVERIFY(m->GetActiveDesignPanelForm());
    QCOMPARE(m->GetActiveDesignPanelForm()->objectName(), QStringLiteral("Orders"));
    QVERIFY(!ProjectInfo.IsSaved);

    f.host.messages.clear();
    f.host.messageAnswers = {Answer::No, Answer::Yes};
    clickToolButton(m->ToolBar, m->tbDeleteForm);
    QCOMPARE(m->PageControl->count(), 3);
    ProjectInfo.IsSaved = true;
    clickToolButton(m->ToolBar, m->tbDeleteForm);
    QCOMPARE(f.host.messageTexts(), QStringList(2, QStringLiteral("Delete the current form?")));
    QCOMPARE(f.host.messages[0].buttons, platform::Buttons::YesNo);
    QCOMPARE(m->PageControl->count(), 2);
    QVERIFY(!m->Components.Find(QStringLiteral("Orders")));
    QVERIFY(!ProjectInfo.IsSaved);

    // The tables page is no form to delete.
    clickTab(m->PageControl, 0);
    clickToolButton(m->ToolBar, m->tbDeleteForm);
    QCOMPARE(f.host.messages.size(), 2);
    QCOMPARE(m->PageControl->count(), 2);
}

// While the design surface has the keyboard on a form page, its keys are its own and go
// nowhere else; the inspector, or the tables page, get their keys.
void tst_MainWindow::designSurfaceKeys()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QVERIFY(QTest::qWaitForWindowActive(m));
    clickTab(m->PageControl, 1);
    QVERIFY(m->ToolBarControls->isEnabled());
    TPanelForm *panel = m->GetActiveDesignPanelForm();
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(m->isDesignerFocused);
    QCOMPARE(PasteTarget.data(), panel);

    KeyCounter panelKeys(panel);
    KeyCounter inspectorKeys(m->Inspector);
    for (const auto &[key, modifiers] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
             {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Delete, {}}, {Qt::Key_A, {}}}) {
        QTest::keyClick(panel, key, modifiers);
        QTest::keyClick(m->Inspector, key, modifiers);
    }
    QCOMPARE(panelKeys.keys, 0);
    QCOMPARE(inspectorKeys.keys, 0);

    // The inspector with the focus has its own keys, Ctrl+C among them.
    m->Inspector->setFocus();
    QVERIFY(!m->isDesignerFocused);
    QTest::keyClick(m->Inspector, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(inspectorKeys.keys, 1);
    // Leaving it gives the keys back to the surface.
    panel->setFocus();
    QVERIFY(m->isDesignerFocused);
    QTest::keyClick(panel, Qt::Key_A);
    QCOMPARE(panelKeys.keys, 0);

    // On the tables page keys pass whatever had the keyboard before.
    clickTab(m->PageControl, 0);
    QVERIFY(m->isDesignerFocused);
    QTest::keyClick(m->Inspector, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(inspectorKeys.keys, 2);

    // The keyboard moves on from the surface: Ctrl+Tab to another page, Tab to the next
    // widget.
    clickTab(m->PageControl, 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(m->isDesignerFocused);
    QTest::keyClick(panel, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(m->PageControl->currentIndex(), 0);
    clickTab(m->PageControl, 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(QApplication::focusWidget(), panel);
    QTest::keyClick(panel, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != panel);
    // Whatever widget outside the page takes the keyboard has its keys, the page's tabs too.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(m->isDesignerFocused);
    m->PageControl->tabBar()->setFocus(Qt::TabFocusReason);
    QVERIFY(!m->isDesignerFocused);

    // Alt and a menu's first letter open it, F10 the first.
    for (const auto &[key, modifiers, menu] :
         std::initializer_list<std::tuple<Qt::Key, Qt::KeyboardModifiers, QMenu *>>{
             {Qt::Key_F, Qt::AltModifier, m->mnFile},
             {Qt::Key_P, Qt::AltModifier, m->mnProject},
             {Qt::Key_F10, {}, m->mnFile}}) {
        QTest::keyClick(m, key, modifiers);
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }

    // A second Esc leaves the menu bar. F11 reaches the inspector, F12 the form's surface.
    QTest::keyClick(m->menuBar(), Qt::Key_Escape);
    QTest::keyClick(m, Qt::Key_F11);
    QVERIFY(m->Inspector->hasFocus() || m->Inspector->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!m->isDesignerFocused);
    QTest::keyClick(m, Qt::Key_F12);
    QCOMPARE(QApplication::focusWidget(), panel);
    QVERIFY(m->isDesignerFocused);
}

void tst_MainWindow::promotionalWindowOncePerStart()
{
    DesignerFixture f;
    QVERIFY(f.host.modalWindows.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(f.host.modalWindows, QStringList{QStringLiteral("frmDevelopDB")}, 3000);
    // Whatever the user does, it does not come back.
    f.main()->mniNewProject->trigger();
    QTest::qWait(1300);
    QCOMPARE(f.host.modalWindows, QStringList{QStringLiteral("frmDevelopDB")});

    f.host.onModal = [](QDialog &) { return std::optional<int>(QDialog::Accepted); };
    f.main()->mniAbout->trigger();
    QCOMPARE(f.host.modalWindows.last(), QStringLiteral("frmAbout"));
}

// The designer as a screen reader or a test robot finds it through Qt's accessibility: the
// command buttons by their captions, the inspector and the Structure tree as tables of rows.
void tst_MainWindow::accessibleNamesAndRoles()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m);
    QVERIFY(window);
    for (QAction *command : {m->tbOpen, m->tbSaveAll, m->tbNewForm, m->tbDeleteForm, m->tbRun})
        QVERIFY2(findAccessible(window, QAccessible::Button, command->text()),
                 qPrintable(command->text()));
    QVERIFY(findAccessible(window, QAccessible::Button, m->bNewTable->text()));

    clickTab(m->PageControl, 1);
    m->ToolBarControls->findChild<QAction *>(QStringLiteral("tbButton"))->trigger();
    QTest::mouseClick(m->GetActiveDesignPanelForm(), Qt::LeftButton, {}, QPoint(16, 16));
    QVERIFY(m->CurrentCtrlInspector);

    QAccessibleInterface *inspector = QAccessible::queryAccessibleInterface(m->Inspector);
    QCOMPARE(inspector->role(), QAccessible::Table);
    QStringList rows;
    for (const TInspectorRow &row : m->Inspector->Rows())
        rows.append(row.Name);
    QCOMPARE(accessibleFirstColumn(inspector), rows);
    QVERIFY(rows.contains(QStringLiteral("Name")));

    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(m->treeControls);
    QCOMPARE(tree->role(), QAccessible::Tree);
    QCOMPARE(accessibleFirstColumn(tree), (QStringList{"Form1", "Button1"}));
}

CORVINA_TEST(tst_MainWindow)
#include "tst_mainWindow.moc"
