/*
 * Checks, in one run per locale, that the designer shows English or Russian as the environment
 * asks: menus, dialogs, messages and inspector values are compared with the expectation that pick
 * chooses, and captions are measured against the header sections, cells, lists and windows that
 * show them. initTestCase must run first, since it sets m_russian and every later expectation goes
 * through pick. Each test builds its own DesignerFixture. Its host replays prepared answers
 * (inputAnswers, saveAnswers, messageAnswers) and records messages and opened documents, so no
 * question the program asks waits for a user.
 */
#include "DesignerFixture.h"
#include "GridInput.h"

#include "designer/app/frm_About.h"
#include "designer/app/frm_DevelopDB.h"
#include "designer/base/uLang.h"
#include "designer/editors/frm_Anchors.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_CalcField.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/editors/frm_MaskEditor.h"
#include "designer/editors/frm_Paste.h"
#include "designer/inspector/uInspectorGrid.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "platform/Host.h"
#include "platform/Locale.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowFit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolButton>

using designer::Lang;

// Run once per locale; the environment says which language id and texts that locale must give.
class tst_DesignerLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void languageIdFromLocale();
    void menuAndWindowTexts();
    void messages();
    void recreateDatabaseQuestion();
    void tableEditorTextsFit();
    void inspectorMarkers();
    void inspectorRowNamesFit();
    void gridAutoQueryTexts();
    void buttonActionTexts();
    void windowsFitTheirTextsOnScreen();

private:
    // True only when the expected-texts variable is exactly "ru"; any other non-empty value means
    // the English expectations apply.
    bool m_russian = false;
    // Both literals are read as UTF-8, so the Russian text compares correctly with the program's
    // QStrings; pick("File", "Файл") gives "File" when m_russian is false.
    QString pick(const char *english, const char *russian) const
    {
        return QString::fromUtf8(m_russian ? russian : english);
    }
};

void tst_DesignerLanguage::initTestCase()
{
    const QByteArray texts = qgetenv("CORVINA_EXPECT_TEXTS");
    // QSKIP in initTestCase skips every test of the class, so no comparison ever runs on the
    // default of m_russian.
    if (texts.isEmpty())
        QSKIP("Run through CTest, which names the locale and what it must give");
    m_russian = texts == "ru";
}

void tst_DesignerLanguage::languageIdFromLocale()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so a run
    // without it expects language id 0.
    QCOMPARE(platform::userLanguageId(), qEnvironmentVariableIntValue("CORVINA_EXPECT_LANGID"));
    QCOMPARE(designer::IsRussianSpeakingLocale(), m_russian);
}

void tst_DesignerLanguage::menuAndWindowTexts()
{
    // A fresh fixture per test, so texts set by one test cannot leak into the next.
    DesignerFixture f;
    TfrmMain *m = f.main();
    QCOMPARE(m->mnFile->title(), pick("File", "Файл"));
    QCOMPARE(m->mniNewProject->text(), pick("New Project", "Новый проект"));
    QCOMPARE(m->mniCloseProject->text(), pick("Close", "Закрыть проект"));
    QCOMPARE(m->mniClose->text(), pick("Exit", "Выход"));
    QCOMPARE(m->mnProject->title(), pick("Project", "Проект"));
    QCOMPARE(m->mniAbout->text(), pick("About", "О Программе..."));
    QCOMPARE(m->lbTreeCaption->text(), pick(" Structure", " Структура компонентов"));
    QCOMPARE(m->PageControl->tabText(0), pick("Database tables", "Таблицы базы данных"));
    QCOMPARE(m->bNewTable->text(), pick("+ New table", "+ Новая таблица"));
    // The Russian video lessons stand in the English ones' place, as the bold default item.
    QCOMPARE(m->mniVideo->isVisible(), !m_russian);
    QCOMPARE(m->mniHelpVideo->isVisible(), m_russian);
    // This item's caption is fixed in both runs: only its visibility and boldness follow the
    // language.
    QCOMPARE(m->mniHelpVideo->text(), QStringLiteral("Видео уроки"));
    QCOMPARE(m->mniHelpVideo->font().bold(), m_russian);
    QCOMPARE(m->mniForum->font().bold(), !m_russian);
    // Toolbar captions are never translated.
    QCOMPARE(m->tbNewForm->text(), QStringLiteral("New Form"));

    // The dialogs are compared as the fixture built them, without being shown.
    QCOMPARE(f.windows->about->windowTitle(), pick("About...", "О программе..."));
    TfrmDevelopDB &offer = *f.windows->developDB;
    QCOMPARE(offer.bThanks->text(), pick("No, thanks.", "Нет, спасибо."));
    QCOMPARE(offer.bLearnMore->text(), pick("Learn more.", "Подробней..."));
    // The offer's title is the same in both languages.
    QCOMPARE(offer.windowTitle(), QStringLiteral("Corvina"));
    QVERIFY(offer.lnkHomePage->text().contains(pick("Home Page", "Сайт программы")));

    // The table editor's dialogs.
    QCOMPARE(f.windows->counter->windowTitle(), pick("Counter", "Счетчик"));
    QCOMPARE(f.windows->counter->lbBeginValue->text(), pick("The initial value", "Начальное значение"));
    TfrmForeignKey &link = *f.windows->foreignKey;
    QCOMPARE(link.windowTitle(), pick("Relationship", "Связь"));
    QCOMPARE(link.lbParentTable->text(),
             pick("Select the parent table to link", "Выберите родительскую таблицу для связи"));
    QVERIFY(link.lbIntegrity->text().startsWith(pick("Cascade delete", "Удалять записи")));

    // The offer's page is the one of the user's language.
    QTest::mouseClick(offer.bLearnMore, Qt::LeftButton);
    // The host records the document instead of opening it, so exactly one entry means one click
    // opened one page.
    QCOMPARE(f.host.openedDocuments.size(), 1);
    QCOMPARE(f.host.openedDocuments[0].contains(QLatin1String("/ru/")), m_russian);
}

void tst_DesignerLanguage::messages()
{
    DesignerFixture f;
    struct Row {
        const QString *field;
        const char *english;
        const char *russian;
    };
    // Each row holds a pointer to the Lang field, and the loop reads the text through it.
    const Row rows[] = {
        {&Lang.Save_changes_to_project, "Save the changes to the project?", "Сохранить изменения в проекте?"},
        {&Lang.This_table_name_already_exists, "This table name is already exists.", "Данное имя таблицы уже существует."},
        {&Lang.The_table_may_contain_only_one_type_of_field_COUNTER,
         "The table may contain only one type of field COUNTER",
         "Таблица может содержать только одно поле с типом СЧЕТЧИК."},
        {&Lang.First_you_need_to_select_value_in_TableName,
         "First you need to select a value in the \"TableName\"",
         "Сначала вы должны выбрать значение из свойства \"TableName\"."},
        {&Lang.Open_report_designer, "Open report designer...", "Открыть дизайнер отчета..."},
        {&Lang.bAction_no_action, "No action", "Нет"},
        {&Lang.No, "No", "Нет"},
        {&Lang.Page, "TabSheet", "Вкладка"},
        {&Lang.type_NUMBER, "INTEGER", "ЦЕЛОЕ ЧИСЛО"},
        {&Lang.type_CALCULATED, "CALCULATED FIELD", "ВЫЧИСЛ. ПОЛЕ"},
        {&Lang.Error, "Error", "Ошибка"},
    };
    for (const Row &row : rows)
        QCOMPARE(*row.field, pick(row.english, row.russian));

    // A refused table name is told in the user's language.
    f.host.inputAnswers = {QStringLiteral("group")};
    // The click asks for a name and takes "group" from inputAnswers; the comparison expects
    // exactly one message, the refusal.
    QTest::mouseClick(f.main()->bNewTable, Qt::LeftButton);
    QCOMPARE(f.host.messageTexts(),
             QStringList{pick("You can not use this name for the table.",
                              "Вы не можете использовать это имя для таблицы.")});
}

// Before Run makes the database anew it says, in the user's language, that the records go and
// where the old file is kept.
void tst_DesignerLanguage::recreateDatabaseQuestion()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    // The trailing separator lets file names be appended directly.
    const QString folder = f.path(QStringLiteral("Shop")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(folder));
    // Save As takes this path, so the project and its database live in this folder.
    f.host.saveAnswers = {folder + QStringLiteral("Shop.crv")};
    m->mniSaveAs->trigger();
    f.host.inputAnswers = {QStringLiteral("Clients")};
    // Adding a table changes the structure, which is what makes Run question the existing
    // database.
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);
    // An empty file under the database's name gives Run an existing database to replace.
    QFile database(folder + QStringLiteral("sqlite.db"));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.close();
    // Messages from the earlier steps are cleared so that only Run's question is counted.
    f.host.messages.clear();
    f.host.messageAnswers = {platform::Answer::No};
    m->mniRun->trigger();
    QCOMPARE(f.host.messages.size(), 1);
    // The question's parts are split on '\r': two questions, the explanation, then the backup
    // location, four lines in all.
    const QStringList lines = f.host.messages.first().text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], pick("The database structure has been modified",
                            "Структура базы данных была изменена."));
    QCOMPARE(lines[1], pick("Do you want to re-create the database?",
                            "Вы желаете пересоздать базу данных?"));
    QCOMPARE(lines[2], pick("The new database will be empty: the records entered so far are "
                            "removed from the application. The old database is kept as a backup in",
                            "Новая база данных будет пустой: введённые записи исчезнут из "
                            "приложения. Старая база данных сохраняется как резервная копия в"));
    // The backup path begins with the folder in native separators and the prefix "sqlite-"; on
    // failure the line itself is printed.
    QVERIFY2(lines[3].startsWith(QDir::toNativeSeparators(folder + QStringLiteral("sqlite-"))),
             qPrintable(lines[3]));
    QCOMPARE(f.host.messages.first().caption, pick("Confirm", "Подтверждение"));
    // No is the default answer, so accepting the question as it stands keeps the records.
    QCOMPARE(f.host.messages.first().defaultAnswer, std::optional(platform::Answer::No));
    // Answering No leaves the database file where it was.
    QVERIFY(database.exists());
}

// The table editor's titles and type names are shown whole in the designer's language: each
// title in its header section, each type in its cell and in the type list standing over it,
// and every item of the dropped-down list.
void tst_DesignerLanguage::tableEditorTextsFit()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    f.host.inputAnswers = {QStringLiteral("Clients")};
    QTest::mouseClick(m->bNewTable, Qt::LeftButton);
    // The table just made is the last panel of the table editor.
    TStringGridTable *grid = m->TableEditor().Panels().last()->Grid;
    // Row 0 holds the column titles.
    QCOMPARE(grid->Cells(TStringGridTable::ColCheck, 0), pick("Not null", "Обязательное?"));
    const QHeaderView *header = grid->horizontalHeader();
    // A header margin on each side of the title.
    const int headerMargins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (const int column : {TStringGridTable::ColName, TStringGridTable::ColType,
                             TStringGridTable::ColCheck}) {
        const QString title = grid->Cells(column, 0);
        // E.g. a title 80 pixels wide with a 4-pixel margin needs 88, which must not exceed the
        // column width.
        const int needed = header->fontMetrics().horizontalAdvance(title) + headerMargins;
        QVERIFY2(needed <= grid->columnWidth(column),
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(title).arg(needed)
                                .arg(grid->columnWidth(column))));
    }

    QComboBox *list = grid->ComboBox;
    // A focus-frame margin plus one pixel on each side; with a margin of 2 that is 2*(2+1) = 6
    // pixels.
    const int cellMargins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // Each of the first nine types is chosen in turn for row 1, so each is measured both in the
    // cell and in the list standing over it.
    for (int item = 0; item < 9; ++item) {
        chooseType(grid, 1, item);
        const QString type = grid->Cells(TStringGridTable::ColType, 1);
        // The cell shows exactly the text of the list item chosen.
        QCOMPARE(type, list->itemText(item));
        const int needed = grid->fontMetrics().horizontalAdvance(type);
        QVERIFY2(needed + cellMargins <= grid->columnWidth(TStringGridTable::ColType),
                 qPrintable(type));
        // The combo's edit field is where the chosen type is drawn, so the type must fit its
        // width, not the whole combo's.
        QStyleOptionComboBox shown;
        shown.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &shown,
                                                          QStyle::SC_ComboBoxEditField, list);
        QVERIFY2(list->isVisible() && needed <= field.width(),
                 qPrintable(QStringLiteral("%1: %2 in %3").arg(type).arg(needed).arg(field.width())));
    }
    // The popup must be shown for its view and viewport to have their real width.
    list->showPopup();
    for (int item = 0; item < list->count(); ++item) {
        const QString text = list->itemText(item);
        // Two pixels are added to the text's advance as a margin inside the list's viewport.
        QVERIFY2(list->view()->fontMetrics().horizontalAdvance(text) + 2
                     <= list->view()->viewport()->width(),
                 qPrintable(text));
    }
    // The popup is closed so that it does not stay open after the test.
    list->hidePopup();
}

// The inspector's marker and action texts follow the language; the fonts of a check box and a
// grid always read the English marker.
void tst_DesignerLanguage::inspectorMarkers()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    // Page 1 is the first form's page; the controls are created on that form's panel.
    m->PageControl->setCurrentIndex(1);
    TAForm *form = m->GetActiveDesignForm();
    TPanelForm *panel = m->GetActiveDesignPanelForm();
    const QString marker = pick("[Settings]", "[Настройка]");
    const QString english = QStringLiteral("[Settings]");
    // Each case is a control class, an inspector row, and the value that row must show.
    const QList<std::tuple<formats::TControlClass, const char *, QString>> cases{
        {formats::TControlClass::TdbEdit, "Color", marker},
        {formats::TControlClass::TdbEdit, "Font", marker},
        {formats::TControlClass::TdbStringGrid, "Settings", marker},
        {formats::TControlClass::TdbCheckBox, "Font", english},
        {formats::TControlClass::TdbStringGrid, "Font", english},
    };
    for (const auto &[cls, row, text] : cases) {
        // InspectorControl loads the new control's rows, and Value reads the named row's text.
        m->InspectorControl(CreateDesignControl(cls, *form, panel));
        QCOMPARE(m->Inspector->Value(QString::fromLatin1(row)), text);
    }
    auto *button = static_cast<TdbButton *>(
        CreateDesignControl(formats::TControlClass::TdbButton, *form, panel));
    m->InspectorControl(button);
    QCOMPARE(m->Inspector->Value("Action"), pick("[No action]", "[Нет]"));
    // The action type is changed directly, so the inspector is reloaded to read it again.
    button->dbActionType = formats::TActionDbType::adbNewRecord;
    m->InspectorControl(button);
    QCOMPARE(m->Inspector->Value("Action"), pick("[NEW RECORD]", "[НОВАЯ ЗАПИСЬ]"));
    // The panel itself shows the language's marker on its Color row.
    m->InspectorControl(panel);
    QCOMPARE(m->Inspector->Value("Color"), marker);
}

// Every row name of every class reads in full, and the window as it opens needs no scroll bar
// to reach the values.
void tst_DesignerLanguage::inspectorRowNamesFit()
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    m->PageControl->setCurrentIndex(1);
    TAForm *form = m->GetActiveDesignForm();
    TPanelForm *panel = m->GetActiveDesignPanelForm();
    TInspectorGrid *grid = m->Inspector;
    // The panel is checked first, then one control of each class.
    QList<QWidget *> objects{panel};
    // A page stands only in a page control; its three rows are short.
    for (const TDesignClassInfo &info : designClasses())
        if (info.file->id != formats::TControlClass::TdbTabSheet)
            objects.append(CreateDesignControl(info.file->id, *form, panel));
    // A focus-frame margin plus one pixel, taken from each side of the name cell.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (QWidget *object : objects) {
        m->InspectorControl(object);
        QVERIFY(grid->RowCount() > 0);
        QCoreApplication::processEvents();
        for (const TInspectorRow &row : grid->Rows()) {
            // FindRow maps the row name to its index; column 0 is the name column.
            const QModelIndex cell = grid->model()->index(grid->FindRow(row.Name), 0);
            // The cell's visible width minus both margins is the room the name may take.
            const int room = grid->visualRect(cell).width() - 2 * margin;
            QVERIFY2(grid->fontMetrics().horizontalAdvance(row.Name) <= room, qPrintable(row.Name));
        }
        // Checked right after loading, as the window opens: no horizontal scroll bar, both columns
        // inside the viewport.
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QVERIFY(grid->columnWidth(0) + grid->columnWidth(1) <= grid->viewport()->width());
        // The value column must be at least as wide as this sample bracketed value.
        QVERIFY(grid->columnWidth(1) >= grid->fontMetrics().horizontalAdvance(
                                              QStringLiteral("[Left,Top,Right]")));
    }
}

void tst_DesignerLanguage::gridAutoQueryTexts()
{
    DesignerFixture f;
    // The dialog is compared as the fixture built it, without being shown.
    const TfrmGridAutoQuery &g = *f.windows->gridAutoQuery;
    QCOMPARE(g.windowTitle(), pick("Set up auto query", "Настройка компонента таблицы"));
    QCOMPARE(g.GroupBoxTableQuery->title(), pick(" 1. Select the table for the query  ",
                                                 " Выберите таблицу базы данных для запроса "));
    QCOMPARE(g.GroupBoxResult->title(), pick(" 2. The result  ", " Формирование результата "));
    QCOMPARE(g.lbFields->text(), pick("Select the fields from the tables, required in the search result",
                                      "Выберите поля из таблицы, необходимые в результате поиска"));
    QCOMPARE(g.lbSort->text(), pick("Sort", "Сортировать"));
    QCOMPARE(g.chbAutoExec->text(),
             pick("Enable auto execution of the query (show all records)",
                  "Включить автовыполнение запроса (показать все записи таблицы)"));
    QCOMPARE(g.cbSortSearch->itemText(0), pick("No", "Нет"));
    QCOMPARE(g.cbSortAscDesc->itemText(1), pick("Descending", "По уменьшению"));
    QCOMPARE(g.vlstFields->horizontalHeaderItem(1)->text(), pick("Title", "Заголовок"));
    // OK reads the same in both languages.
    QCOMPARE(g.bOK->text(), QStringLiteral("OK"));
}

// The action editor's captions and lists; its links, OK buttons and outputs stay English.
void tst_DesignerLanguage::buttonActionTexts()
{
    DesignerFixture f;
    const TfrmButtonAction &b = *f.windows->buttonAction;
    QCOMPARE(b.windowTitle(), pick("Action for the button", "Действие для кнопки"));
    // Each entry pairs a text as shown with its English and Russian expectations, so one loop
    // compares them all.
    const QList<std::tuple<QString, const char *, const char *>> captions{
        {b.lbSelectButtonAction->text(), "Select an action for the button",
         "Выберите действие для кнопки"},
        {b.GroupBoxSearch1->title(), " 1. Select the components involved in the search ",
         " 1. Выберите компоненты участвующие в поиске "},
        {b.GroupBoxSearch4->title(), " 4. Select the Table Grid that will display the result ",
         " 4. Выберите компонент таблицы, в который будет помещен результат"},
        {b.GroupBoxDelete->title(), " Select the Table Grid  ", "Выберите компонент таблицы"},
        {b.chbConformDelete->text(), "Ask for confirmation to delete the record",
         "Запрашивать подтверждение перед удалением записи"},
        {b.lbCloseForm->text(), "Configuration is not required.",
         "Для этого действия настройки не предусмотрены."},
        {b.GroupBoxQuery->title(), " 1. SQL query ", " SQL запрос "},
        {b.lbSelectReportGrid->text(), "Select the Table Grid (if necessary)",
         "Выберите компонент таблицы (если неообходимо)"},
        {b.lbSort->text(), "Sort", "Сортировать"},
        {b.cbButtonAction->itemText(0), "No Action", "Нет действия"},
        {b.cbButtonAction->itemText(10), "Open in Excel", "Открыть в Excel"},
        {b.cbSortSearch->itemText(0), "No", "Нет"},
        {b.cbSortAscDesc->itemText(0), "Ascending", "По возрастанию"},
        {b.vlstFieldsSearch->horizontalHeaderItem(0)->text(), "Field name", "Имя поля"},
        {Lang.ButtonAction_Up, "Move up (Ctrl+Up)", "Переместить вверх (Ctrl+Up)"},
    };
    for (const auto &[shown, english, russian] : captions)
        QCOMPARE(shown, pick(english, russian));
    // These texts stay English in both runs.
    QCOMPARE(b.lbSQLGeneralTable->text(),
             QStringLiteral("Select the general database table (if necessary)"));
    QCOMPARE(b.cbOpenIn->itemText(2), QStringLiteral("Excel (xls)"));
    QCOMPARE(b.bOKSearch->text(), QStringLiteral("OK"));
    QVERIFY(b.lbSQLLink->text().contains(QLatin1String("SQL keywords")));
}

// Every window of the designer opens on the screen, and at least as large as its layout needs
// for the texts of the language, so that no caption is cut.
void tst_DesignerLanguage::windowsFitTheirTextsOnScreen()
{
    DesignerFixture f;
    // availableGeometry excludes the areas the desktop reserves, so a window inside it is fully
    // reachable.
    const QRect screen = f.main()->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders; on failure the window's position and size
    // are printed.
    QVERIFY2(screen.contains(f.main()->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
        .arg(f.main()->x()).arg(f.main()->y()).arg(f.main()->width()).arg(f.main()->height())));
    const TDesignerWindows &w = *f.windows;
    const QList<QDialog *> dialogs{w.foreignKey.get(),  w.counter.get(),    w.about.get(),
                                   w.developDB.get(),   w.paste.get(),      w.calcField.get(),
                                   w.anchors.get(),     w.maskEditor.get(), w.buttonAction.get(),
                                   w.gridAutoQuery.get()};
    // The misfits windowMisfits reports for these dialogs start the list; the title-bar check
    // below adds to it.
    QStringList misfits = windowMisfits(dialogs, screen);
    // A title bar narrower than the caption cuts it ("Сч… ик").
    for (QDialog *dialog : dialogs) {
        dialog->show();
        // The wait for exposure lets the dialog take its final width before it is measured.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // titleBarWidth is the width the title bar needs for the caption; a narrower dialog is
        // listed with its name, width and caption.
        if (dialog->width() < platform::titleBarWidth(*dialog))
            misfits.append(QStringLiteral("%1 %2 wide cuts its caption %3")
                               .arg(dialog->objectName())
                               .arg(dialog->width())
                               .arg(dialog->windowTitle()));
        // Each dialog is hidden again before the next one is shown.
        dialog->hide();
    }
    // Every misfit is reported in one failure, joined by semicolons, instead of stopping at the
    // first.
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
}

// The macro registers this class as the test program's entry point.
CORVINA_TEST(tst_DesignerLanguage)
#include "tst_language.moc"
