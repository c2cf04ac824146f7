/*
 * Checks that the runtime uses the language of the locale it runs under. It covers the language
 * id, the Lang message table, the captions of start-up messages, the texts of windows and menus,
 * Qt's own dialog buttons, the report designer and its preview, and whether windows fit the
 * screen. CTest runs the binary once per locale and passes CORVINA_EXPECT_TEXTS and
 * CORVINA_EXPECT_LANGID. initTestCase turns the first variable into m_russian, and every later
 * test uses that flag to choose between its Russian and English expectation. Each test builds its
 * own RuntimeFixture and calls start() before it reads any window or Lang field.
 */
#include "RuntimeFixture.h"

#include "platform/Locale.h"
#include "report/Designer.h"
#include "report/Preview.h"
#include "runtime/app/frm_CorvinaRunAbout.h"
#include "runtime/app/frm_OptionsCorvinaRun.h"
#include "runtime/controls/frm_CorvinaRunImageViewer.h"
#include "runtime/controls/uLang.h"
#include "tests/support/Modal.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>

// Run once per locale; the environment says which language id and texts that locale must give.
class tst_Language : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void languageIdFromLocale();
    void messagesAndCaptions();
    void windowTexts();
    void tableModelInWindowsCodePage();
    void qtButtonsInInterfaceLanguage();
    void reportWindowsInInterfaceLanguage();
    void windowsFitTheirTextsOnScreen();

private:
    // True only when CORVINA_EXPECT_TEXTS is exactly "ru"; any other non-empty value makes every
    // test expect the English texts.
    bool m_russian = false;
};

// A QSKIP in initTestCase skips every test of the class. Running the binary by hand without the
// environment variables therefore reports skips, not failures.
void tst_Language::initTestCase()
{
    const QByteArray texts = qgetenv("CORVINA_EXPECT_TEXTS");
    if (texts.isEmpty())
        QSKIP("Run through CTest, which names the locale and what it must give");
    m_russian = texts == "ru";
}

void tst_Language::languageIdFromLocale()
{
    // qEnvironmentVariableIntValue returns 0 when the variable is unset or is not a number, so a
    // missing CORVINA_EXPECT_LANGID fails against any non-zero id.
    QCOMPARE(platform::userLanguageId(), qEnvironmentVariableIntValue("CORVINA_EXPECT_LANGID"));
}

void tst_Language::messagesAndCaptions()
{
    RuntimeFixture f;
    // Pointing the server setting at a file that does not exist makes start() report exactly one
    // database message. Its text is the message, a carriage return and then the path.
    const QString missing = f.path(QStringLiteral("missing.db"));
    f.writeSetting(QStringLiteral("server"), missing);
    f.start();

    // The database message of start-up is already in the user's language.
    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(f.host.messages[0].text,
             (m_russian ? QStringLiteral("Файл базы не найден.") : QStringLiteral("The database file is not found."))
                 + QLatin1Char('\r') + missing);
    QCOMPARE(f.host.messages[0].caption, m_russian ? QStringLiteral("Ошибка") : QStringLiteral("Error"));

    // Each row pairs a pointer to a Lang field with the UTF-8 text expected in each language. The
    // pointers are read only after start() above has run. A row whose two texts are the same stays
    // English in both runs.
    struct Row {
        const QString *field;
        const char *english;
        const char *russian;
    };
    const Row rows[] = {
        {&Lang.Your_computer_does_not_have_Excel, "Your computer does not have Excel",
         "На вашем компьютере не установлен Excel."},
        {&Lang.Entry_to_edit_is_no_selected, "Entry to edit is no selected",
         "Невыбрана запись для редактирования."},
        {&Lang.Unable_to_determine_the_record_ID, "Unable to determine the record ID",
         "Не удалось определить идентификатор записи."},
        {&Lang.Please_select_record_in_grid, "Please, select record in grid.",
         "Пожалуйста, выберите запись в таблице."},
        {&Lang.Report_file_not_found, "Report file not found", "Файл отчета не найден"},
        {&Lang.Entry_to_be_deleted_is_not_selected, "Entry to be deleted is not selected.",
         "Запись для удаления не выбрана."},
        {&Lang.Are_you_sure_you_want_to_delete_the_record,
         "Are you sure you want to delete the record?", "Вы действительно желаете удалить запись?"},
        {&Lang.The_database_file_is_not_found, "The database file is not found.",
         "Файл базы не найден."},
        {&Lang.Not_a_number, "Not a number.", "Не является числом."},
        {&Lang.Are_you_sure_you_want_to_delete_the_image_from_the_database,
         "Are you sure you want to delete the image from the database?",
         "Вы действительно желаете удалить изображение из базы данных?"},
        {&Lang.There_is_no_file_to_save, "There is no file to save.", "Нет файла для сохранения."},
        {&Lang.Do_you_really_want_to_delete_the_file_from_the_database,
         "Do you really want to delete the file from the database?",
         "Вы действительно желаете удалить файл из базы данных?"},
        {&Lang.Restart_the_program_to_apply_the_settings,
         "Restart the program to apply the settings.",
         "Для применения настроек, необходимо перезапустить приложение."},
        // Has no Russian text: stays English.
        {&Lang.No_data_to_add, "No data to add.", "No data to add."},
        {&Lang.Confirm, "Confirm", "Подтверждение"},
        {&Lang.Error, "Error", "Ошибка"},
        {&Lang.Info, "Information", "Информация"},
        {&Lang.Yes, "Yes", "Да"},
        {&Lang.No, "No", "Нет"},
        {&Lang.No_picture_to_save,
         "There is no picture to save: \"%1\" is not in a picture format that can be read.",
         "Нет изображения для сохранения: \"%1\" не в формате изображения, который можно прочитать."},
        {&Lang.The_database_cannot_be_opened, "The database cannot be opened.",
         "Не удается открыть базу данных."},
        {&Lang.Open_the_database_settings_or_close,
         "Open the database settings? No closes the program.",
         "Открыть настройку файла базы данных? «Нет» закрывает программу."},
    };
    // The Lang field is read through its pointer at the time of the comparison, and its Russian or
    // English text is chosen by m_russian.
    for (const Row &row : rows)
        QCOMPARE(*row.field, QString::fromUtf8(m_russian ? row.russian : row.english));

    // The options window tells about the restart in the same language.
    TfrmOptionsCorvinaRun &options = *f.windows->options;
    // Choosing the application folder and confirming changes the database setting, and the options
    // window then reports a second message. Its text and caption are compared with Lang fields
    // rather than literals, so the table above fixes their wording in both languages.
    QTest::mouseClick(options.rbAppFolder, Qt::LeftButton);
    QTest::mouseClick(options.bOK, Qt::LeftButton);
    QCOMPARE(f.host.messages.size(), 2);
    QCOMPARE(f.host.messages[1].text, Lang.Restart_the_program_to_apply_the_settings);
    QCOMPARE(f.host.messages[1].caption, Lang.Info);
}

void tst_Language::windowTexts()
{
    RuntimeFixture f;
    TfrmMainCorvinaRun &main = f.start();
    TfrmOptionsCorvinaRun &o = *f.windows->options;
    // Both literals are UTF-8 in the source; pick converts only the one that m_russian selects.
    auto pick = [this](const char *english, const char *russian) {
        return QString::fromUtf8(m_russian ? russian : english);
    };
    QCOMPARE(main.mniFile->title(), pick("File", "Файл"));
    QCOMPARE(main.mniClose->text(), pick("Close", "Закрыть"));
    QCOMPARE(main.mniOptions->title(), pick("Options", "Инструменты"));
    QCOMPARE(main.mniDBLocation->text(), pick("Database location", "Расположение файла базы данных"));
    QCOMPARE(main.mniReport->text(), pick("Report designer", "Открыть дизайнер отчетов"));
    QCOMPARE(main.mniAbout->text(), pick("About", "О программе"));
    QCOMPARE(o.windowTitle(), pick("Options", "Настройка"));
    // The Russian title keeps its leading and trailing spaces, and QCOMPARE matches them exactly.
    QCOMPARE(o.gbDatabase->title(), pick("Database", " Файл базы данных "));
    QCOMPARE(o.rbAppFolder->text(), pick("Save the database file in the folder with the application.",
                                         "Сохранять файл базы данных в папке с программой."));
    QCOMPARE(o.rbDBFilename->text(), pick("Specify the filename of the database.",
                                          "Выбрать местоположение файла базы данных."));
    QCOMPARE(o.lbPath->text(),
             pick("You can also use a network folder (e.g. \\\\PCNAME\\Folder\\sqlite.db)",
                  "Допустимо использовать базу данных в сети (пример: \\\\PCNAME\\Folder\\sqlite.db)"));
    QCOMPARE(o.bCancel->text(), pick("Cancel", "Отмена"));
    // The OK button reads the same in both languages, so it is not passed through pick.
    QCOMPARE(o.bOK->text(), QStringLiteral("OK"));
    // The main window's caption belongs to the project.
    QCOMPARE(main.windowTitle(), QStringLiteral("frmMainCorvinaRun"));
    QCOMPARE(f.windows->imageViewer->windowTitle(), pick("Picture viewer", "Просмотр изображений"));
}

void tst_Language::tableModelInWindowsCodePage()
{
    // The English run skips this test, which is why its expectations are written only in Russian.
    if (!m_russian)
        QSKIP("Files in the Cyrillic code page come from users of the Russian interface");
    auto createdColumns = [](const QByteArray &tablesIni) {
        RuntimeFixture f;
        f.writeFile(QStringLiteral("tables.ini"), tablesIni);
        TfrmMainCorvinaRun &main = f.start();
        QStringList columns;
        QSqlQuery tables = main.SQLConnection.Open(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (tables.next()) {
            QSqlQuery info = main.SQLConnection.Open(QStringLiteral("PRAGMA table_info(\"%1\")")
                                                         .arg(tables.value(0).toString()));
            while (info.next())
                columns.append(tables.value(0).toString() + '.' + info.value(1).toString() + ' '
                               + info.value(2).toString() + (info.value(3).toInt() ? "!" : ""));
        }
        return columns;
    };
    // The same table model as Windows writes it in code page 1251, and in UTF-8.
    const QStringList fromCodePage = createdColumns(
        "[\xEB\xFE\xE4\xE8]\r\nisdictionary=0\r\n_\xE8\xEC\xFF=TEXT\r\n"
        "-\xE3\xEE\xF0\xEE\xE4=TEXT\r\n%\xEF\xEE\xEB\xED\xEE\xE5=\xE8\xEC\xFF || "
        "\xE3\xEE\xF0\xEE\xE4\r\n");
    // The same model in UTF-8: a non-dictionary table with a field marked by an underscore, one
    // marked by a minus and one marked by a percent sign.
    const QStringList fromUtf8 = createdColumns(
        "[люди]\r\nisdictionary=0\r\n_имя=TEXT\r\n-город=TEXT\r\n%полное=имя || город\r\n");
    // The expected list has an id INTEGER column ahead of the fields and NOT NULL on the field
    // written with a leading minus. The field written with a percent sign gets no column at all.
    QCOMPARE(fromCodePage, (QStringList{"люди.id INTEGER", "люди.имя TEXT", "люди.город TEXT!"}));
    // Comparing with the UTF-8 result shows that the code-page file gives the very same names, not
    // merely that some columns were created.
    QCOMPARE(fromCodePage, fromUtf8);
}

// A real message box of the platform's, its Yes button read and pressed as soon as it shows.
void tst_Language::qtButtonsInInterfaceLanguage()
{
    // Without qtbase_ru.qm, Qt's standard buttons stay in English and the Russian expectation
    // could not hold. The English run needs no translation file.
    if (m_russian
        && !QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                              + QStringLiteral("/qtbase_ru.qm")))
        QSKIP("Qt's Russian translations are not installed here");
    RuntimeFixture f;
    f.start();
    QString yes;
    // A zero-delay timer fires once an event loop runs, which here is the modal box's own loop. If
    // no QMessageBox is active at that moment, yes stays empty and the comparison below fails.
    QTimer::singleShot(0, [&yes] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        yes = box->button(QMessageBox::Yes)->text();
        box->button(QMessageBox::Yes)->click();
    });
    // Calling message by its qualified name runs platform::Host::message itself and bypasses any
    // override in the fixture's host, so a real box is shown. The box's icon is a question, its
    // buttons are Yes and No, and its text and caption are "?".
    platform::Host &real = f.host;
    const platform::Answer answer = real.platform::Host::message(
        {nullptr, QStringLiteral("?"), QStringLiteral("?"), platform::Icon::Question,
         platform::Buttons::YesNo, std::nullopt});
    QCOMPARE(answer, platform::Answer::Yes);
    // Qt's button text keeps the & of its mnemonic in both languages.
    QCOMPARE(yes, m_russian ? QStringLiteral("&Да") : QStringLiteral("&Yes"));
}

namespace {

// What a window shows in words of its own: its title, actions and menus, labels, buttons and
// list items.
QStringList shownTexts(QWidget *window)
{
    // The title comes first; empty strings, such as those of separator actions, are removed at the
    // end.
    QStringList texts{window->windowTitle()};
    for (const QAction *action : window->findChildren<QAction *>())
        texts.append(action->text());
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts.append(button->text());
    for (const QComboBox *box : window->findChildren<QComboBox *>())
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
    texts.removeAll(QString());
    return texts;
}

// The words in Latin letters among the texts, other than names that no language translates.
QStringList latinWords(const QStringList &texts)
{
    // Format, product and paper names that stay in Latin letters in Russian as well. A word counts
    // as one of these only when it matches an entry exactly.
    static const QStringList names{"PDF", "HTML", "RTF", "Excel", "OpenDocument", "JPEG",
                                   "TIFF", "A4", "Letter"};
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    QStringList found;
    // A text is added once for each Latin word in it that is not in names. For example, "Файл PDF"
    // adds nothing, while "Page width" would be added twice, once per word.
    for (const QString &text : texts)
        for (const QRegularExpressionMatch &match : word.globalMatch(text))
            if (!names.contains(match.captured()))
                found.append(text);
    return found;
}

} // namespace

// The report designer from the main menu and its preview: every text of theirs in the
// interface language.
void tst_Language::reportWindowsInInterfaceLanguage()
{
    RuntimeFixture f;
    f.copySampleProject();
    TfrmMainCorvinaRun &main = f.start();
    auto pick = [this](const char *english, const char *russian) {
        return QString::fromUtf8(m_russian ? russian : english);
    };
    QStringList designerTexts, previewTexts;
    QString designerTitle, previewTitle, pageLabel;
    // The preview's callback is registered inside the designer's callback, before filePreview is
    // triggered, so it is already waiting when the preview opens from within the designer.
    whenModal<report::TReportDesigner>([&](report::TReportDesigner *designer) {
        designerTexts = shownTexts(designer);
        designerTitle = designer->windowTitle();
        whenModal<report::TReportPreviewWindow>([&](report::TReportPreviewWindow *preview) {
            // QTRY_VERIFY keeps processing events until the preview has laid out at least one
            // page, so the page label and the texts are read only after they are filled in.
            QTRY_VERIFY(preview->pageCount() > 0);
            previewTexts = shownTexts(preview);
            previewTitle = preview->windowTitle();
            pageLabel = preview->findChild<QLabel *>(QStringLiteral("pageLabel"))->text();
        });
        designer->findChild<QAction *>(QStringLiteral("filePreview"))->trigger();
    });
    // Triggering the menu item opens the designer, which runs both callbacks. The captured strings
    // are compared only after that.
    main.mniReport->trigger();

    QCOMPARE(designerTitle, pick("Report designer", "Дизайнер отчетов"));
    QCOMPARE(previewTitle, pick("Preview", "Предварительный просмотр"));
    QCOMPARE(pageLabel, pick("Page 1 of 1", "Страница 1 из 1"));
    // Each row names the window whose texts must contain the entry; the English text also labels
    // the row in the failure message.
    const struct {
        const QStringList *texts;
        const char *english, *russian;
    } expected[] = {
        {&designerTexts, "&File", "&Файл"},
        {&designerTexts, "Master data", "Данные"},
        {&designerTexts, "Memo", "Текст"},
        {&designerTexts, "Paper", "Бумага"},
        {&designerTexts, "Insert field", "Вставить поле"},
        {&previewTexts, "Print", "Печать"},
        {&previewTexts, "PDF file", "Файл PDF"},
        {&previewTexts, "Page width", "По ширине страницы"},
    };
    for (const auto &row : expected)
        QVERIFY2(row.texts->contains(pick(row.english, row.russian)), row.english);
    // In the Russian run, any Latin word outside names, in either window, fails the test, and the
    // texts that hold it are listed.
    if (m_russian) {
        QCOMPARE(latinWords(designerTexts), QStringList());
        QCOMPARE(latinWords(previewTexts), QStringList());
    }
}

// The main window and the small windows open on the screen, at least as large as their layouts
// need for the texts of the language.
void tst_Language::windowsFitTheirTextsOnScreen()
{
    RuntimeFixture f;
    TfrmMainCorvinaRun &main = f.start();
    // availableGeometry leaves out reserved areas such as task bars, so the main window must fit
    // inside the free part of the screen.
    const QRect screen = main.screen()->availableGeometry();
    QStringList misfits;
    if (!screen.contains(main.frameGeometry()))
        misfits.append(QStringLiteral("main window off the screen"));
    // The strings windowMisfits returns for the options and about dialogs are added to misfits. An
    // empty list passes; otherwise every entry is joined into one failure message.
    const QList<QDialog *> dialogs{f.windows->options.get(), f.windows->about.get()};
    misfits += windowMisfits(dialogs, screen);
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
}

CORVINA_TEST(tst_Language)
#include "tst_language.moc"
