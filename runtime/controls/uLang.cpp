/*
 * Fills the global TLang with the interface's message texts. Every text is first set in English,
 * and then the Russian ones are written over them when the user's interface language is Russian.
 * Any text that setRussian leaves unset therefore keeps its English wording. SetLangTexts also
 * switches Qt's own translations and the report texts to the same language, and it returns whether
 * Russian was chosen.
 */
#include "runtime/controls/uLang.h"

#include "platform/Locale.h"
#include "report/ReportTexts.h"

// The one set of texts the program reads. Each call to SetLangTexts writes it again.
TLang Lang;

namespace {

// Sets each text in English. setRussian depends on this having run first, because it writes only
// the texts it translates.
void setEnglish(TLang &l)
{
    l.Your_computer_does_not_have_Excel = QStringLiteral("Your computer does not have Excel");
    l.Entry_to_edit_is_no_selected = QStringLiteral("Entry to edit is no selected");
    l.Unable_to_determine_the_record_ID = QStringLiteral("Unable to determine the record ID");
    l.Please_select_record_in_grid = QStringLiteral("Please, select record in grid.");
    l.Report_file_not_found = QStringLiteral("Report file not found");
    l.Entry_to_be_deleted_is_not_selected = QStringLiteral("Entry to be deleted is not selected.");
    l.Are_you_sure_you_want_to_delete_the_record =
        QStringLiteral("Are you sure you want to delete the record?");
    l.The_database_file_is_not_found = QStringLiteral("The database file is not found.");
    l.Not_a_number = QStringLiteral("Not a number.");
    l.Are_you_sure_you_want_to_delete_the_image_from_the_database =
        QStringLiteral("Are you sure you want to delete the image from the database?");
    l.There_is_no_file_to_save = QStringLiteral("There is no file to save.");
    l.Do_you_really_want_to_delete_the_file_from_the_database =
        QStringLiteral("Do you really want to delete the file from the database?");
    l.Restart_the_program_to_apply_the_settings =
        QStringLiteral("Restart the program to apply the settings.");
    l.No_data_to_add = QStringLiteral("No data to add.");
    l.Confirm = QStringLiteral("Confirm");
    l.Error = QStringLiteral("Error");
    l.Info = QStringLiteral("Information");
    l.Yes = QStringLiteral("Yes");
    l.No = QStringLiteral("No");
    // %1 is a QString::arg placeholder. The Russian text keeps the same placeholder in the same
    // quotes, so a caller fills both languages alike.
    l.No_picture_to_save = QStringLiteral(
        "There is no picture to save: \"%1\" is not in a picture format that can be read.");
    l.The_database_cannot_be_opened = QStringLiteral("The database cannot be opened.");
    l.Open_the_database_settings_or_close =
        QStringLiteral("Open the database settings? No closes the program.");
    l.The_form_has_no_result_grid = QStringLiteral("The form has no result grid named \"%1\".");
}

// No_data_to_add has no Russian text and keeps its English one.
void setRussian(TLang &l)
{
    l.Your_computer_does_not_have_Excel = QStringLiteral("На вашем компьютере не установлен Excel.");
    l.Entry_to_edit_is_no_selected = QStringLiteral("Невыбрана запись для редактирования.");
    l.Unable_to_determine_the_record_ID =
        QStringLiteral("Не удалось определить идентификатор записи.");
    l.Please_select_record_in_grid = QStringLiteral("Пожалуйста, выберите запись в таблице.");
    l.Report_file_not_found = QStringLiteral("Файл отчета не найден");
    l.Entry_to_be_deleted_is_not_selected = QStringLiteral("Запись для удаления не выбрана.");
    l.Are_you_sure_you_want_to_delete_the_record =
        QStringLiteral("Вы действительно желаете удалить запись?");
    l.The_database_file_is_not_found = QStringLiteral("Файл базы не найден.");
    l.Not_a_number = QStringLiteral("Не является числом.");
    l.Are_you_sure_you_want_to_delete_the_image_from_the_database =
        QStringLiteral("Вы действительно желаете удалить изображение из базы данных?");
    l.There_is_no_file_to_save = QStringLiteral("Нет файла для сохранения.");
    l.Do_you_really_want_to_delete_the_file_from_the_database =
        QStringLiteral("Вы действительно желаете удалить файл из базы данных?");
    l.Restart_the_program_to_apply_the_settings =
        QStringLiteral("Для применения настроек, необходимо перезапустить приложение.");
    l.Confirm = QStringLiteral("Подтверждение");
    l.Error = QStringLiteral("Ошибка");
    l.Info = QStringLiteral("Информация");
    l.Yes = QStringLiteral("Да");
    l.No = QStringLiteral("Нет");
    l.No_picture_to_save = QStringLiteral(
        "Нет изображения для сохранения: \"%1\" не в формате изображения, который можно прочитать.");
    l.The_database_cannot_be_opened = QStringLiteral("Не удается открыть базу данных.");
    // The Russian text names «Нет», the same word as the Russian text of No, so the answer it
    // mentions matches the No text.
    l.Open_the_database_settings_or_close = QStringLiteral(
        "Открыть настройку файла базы данных? «Нет» закрывает программу.");
    l.The_form_has_no_result_grid =
        QStringLiteral("На форме нет таблицы результатов с именем \"%1\".");
}

} // namespace

bool SetLangTexts()
{
    // English is written before the language check, for two reasons. A text without a Russian
    // version falls back to English, and a later call that finds no Russian overwrites any Russian
    // texts left by an earlier call.
    setEnglish(Lang);
    const bool russian = platform::isRussianInterfaceLanguage(platform::userLanguageId());
    // Qt's translations and the report texts are switched for both answers, so an English result
    // also turns the Russian ones off.
    platform::useQtTranslations(russian);
    report::useRussianReportTexts(russian);
    // For English the function stops here, with only the texts from setEnglish, and returns false.
    if (!russian)
        return false;
    // Runs only after setEnglish, so each text set here replaces its English one and every other
    // text stays English.
    setRussian(Lang);
    return true;
}
