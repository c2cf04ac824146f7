/*
 * Holds the designer's interface texts: the global Lang, two fillers that write a TLang in English
 * or in Russian, and a lookup that finds some texts by their field's name. Both fillers assign the
 * same fields in the same order and both call one helper for the expression-dialog fields, so
 * those stay English either way. Texts holding %1, %2, %3 are formats for QString::arg; the number
 * fixes the argument, so a translation may move a placeholder but must keep each one.
 * IsRussianSpeakingLocale is the check the windows use to choose the Russian filler.
 */
#include "designer/base/uLang.h"

#include "platform/Locale.h"

namespace designer {

// The global texts, default-constructed until SetLanguage fills them; a local TLang can be filled
// the same way, as the button-action re-titling does.
TLang Lang;

namespace {
// The expression editor and the calculated-field dialog speak English in both interfaces; a
// translation of theirs goes here.
void SetExpressionDialogTexts(TLang &l)
{
    // Both fillers call this between the type names and the ButtonAction texts, so it overwrites
    // nothing either filler sets.
    l.Paste_Caption = QStringLiteral("Expression editor");
    l.Paste_Data = QStringLiteral("Data");
    l.Paste_Functions = QStringLiteral("Functions");
    l.Paste_Expression = QStringLiteral("Expression");
    l.Paste_OK = QStringLiteral("OK");
    l.Paste_Cancel = QStringLiteral("Cancel");
    l.CalcField_Caption = QStringLiteral("Calculated Field");
    l.CalcField_Expression = QStringLiteral("Expression");
    // Same English text as ButtonAction_Insert below, but only ButtonAction_Insert gets a Russian
    // one.
    l.CalcField_Insert = QStringLiteral("Insert from the expression editor (Ctrl+E)");
    l.CalcField_OK = QStringLiteral("OK");
}
} // namespace

void SetEnglishTexts(TLang &l)
{
    // A field neither filler assigns keeps its old text, so a new TLang field needs a line here
    // and one in SetRussianTexts.
    l.The_table_is_dictionary = QStringLiteral("The table is a dictionary");
    l.Save_changes_to_project = QStringLiteral("Save the changes to the project?");
    l.Name_project_can_not_contain_spaces =
        QStringLiteral("Name of the project can not contain spaces.");
    // FOREIGN_KEY and COUNTER are separate fields from type_RELATIONSHIP and type_COUNTER below,
    // even where the English word is the same.
    l.FOREIGN_KEY = QStringLiteral("FOREIGN KEY");
    l.Settings = QStringLiteral("Settings");
    l.COUNTER = QStringLiteral("COUNTER");
    l.No = QStringLiteral("No");
    // The bAction_ texts are upper-case names and the bActionItem_ texts mixed-case list items;
    // LangText can fetch all 22 by field name. In English the two no-action texts differ only in
    // the case of one letter.
    l.bAction_no_action = QStringLiteral("No action");
    l.bAction_Search = QStringLiteral("SEARCH");
    l.bAction_NewRecord = QStringLiteral("NEW RECORD");
    l.bAction_SaveRecord = QStringLiteral("SAVE RECORD");
    l.bAction_ShowRecord = QStringLiteral("SHOW RECORD");
    l.bAction_DeleteRecord = QStringLiteral("DELETE RECORD");
    l.bAction_SQL = QStringLiteral("SQL QUERY");
    l.bAction_Report = QStringLiteral("REPORT");
    l.bAction_ShowForm = QStringLiteral("SHOW FORM");
    l.bAction_CloseForm = QStringLiteral("CLOSE FORM");
    l.bAction_ExportToExcel = QStringLiteral("EXPORT TO EXCEL");
    l.bActionItem_no_action = QStringLiteral("No Action");
    l.bActionItem_Search = QStringLiteral("Search");
    l.bActionItem_NewRecord = QStringLiteral("New Record");
    l.bActionItem_SaveRecord = QStringLiteral("Save Record");
    l.bActionItem_ShowRecord = QStringLiteral("Show Record");
    l.bActionItem_DeleteRecord = QStringLiteral("Delete Record");
    l.bActionItem_SQL = QStringLiteral("SQL query");
    l.bActionItem_Report = QStringLiteral("Report");
    l.bActionItem_ShowForm = QStringLiteral("Show Form");
    l.bActionItem_CloseForm = QStringLiteral("Close Form");
    // The last list item is worded as an "Open in" command, unlike its upper-case twin above.
    l.bActionItem_ExportToExcel = QStringLiteral("Open in Excel");
    l.Open_report_designer = QStringLiteral("Open report designer...");
    l.The_first_character_in_the_name_of_table_can_not_be_number =
        QStringLiteral("The first character in the name of the table can not be a number.");
    l.Style_does_not_support_this_position_of_buttons =
        QStringLiteral("Style does not support this position of the buttons.");
    l.The_table_may_contain_only_one_type_of_field_COUNTER =
        QStringLiteral("The table may contain only one type of field COUNTER");
    l.The_name_of_table_may_be_only_English_characters =
        QStringLiteral("The name of the table may be the only English characters.");
    l.First_you_need_to_select_value_in_TableName =
        QStringLiteral("First you need to select a value in the \"TableName\"");
    l.Before_running_project_you_need_save_it =
        QStringLiteral("Before running the project, you need to save it.");
    l.You_can_not_use_this_name_for_table =
        QStringLiteral("You can not use this name for the table.");
    l.This_table_name_already_exists = QStringLiteral("This table name is already exists.");
    l.The_database_structure_has_been_modified =
        QStringLiteral("The database structure has been modified");
    l.Do_you_want_to_recreate_database = QStringLiteral("Do you want to re-create the database?");
    // %1 is where the backup lies; the lone "\r" puts it on its own line of the message.
    l.Recreate_database_keeps_backup = QStringLiteral(
        "The new database will be empty: the records entered so far are removed from the "
        "application. The old database is kept as a backup in\r%1");
    // The same %1 follows a lone "\r", as in the text above.
    l.Database_backup_failed = QStringLiteral(
        "The old database could not be kept as a backup, so it was not re-created and its records "
        "are all still there:\r%1");
    l.Would_you_like_to_do_this_now = QStringLiteral("Would you like to do this now?");
    l.Remove_table_from_database = QStringLiteral("Remove the table from the database?");
    // %1 receives the linking tables as one string; the wording is plural whatever their number.
    l.Links_to_table_removed_too =
        QStringLiteral("The links to it in the tables %1 are removed with it.");
    // %1 is the linking table, %2 the field it already has.
    l.Link_column_already_exists =
        QStringLiteral("The table %1 links to this table and already has a field %2.");
    l.The_new_database_table = QStringLiteral("The new database table");
    l.The_new_name_of_table = QStringLiteral("The new name of the table");
    l.Delete_current_form = QStringLiteral("Delete the current form?");
    l.Enter_name_of_table = QStringLiteral("Enter the name of the table");
    l.Enter_name_of_form = QStringLiteral("Enter the name of the form");
    l.File_not_found = QStringLiteral("File not found");
    l.The_new_form = QStringLiteral("The new form");
    l.Confirm = QStringLiteral("Confirm");
    l.Error = QStringLiteral("Error");
    // %1 is the tables file's name; the Tables_file_ entries after it fill their own placeholders.
    l.Tables_file_holds_faults = QStringLiteral(
        "The file %1 holds what the designer does not write. What could be kept is shown:");
    // %1 is the table, %2 the other name it also stands as.
    l.Tables_file_repeated_table = QStringLiteral(
        "the table %1 stands more than once (also as [%2]); its fields are shown in one table");
    // %1 is the rejected name, %2 the name the table is shown under.
    l.Tables_file_renamed_table =
        QStringLiteral("the table name \"%1\" cannot be used; the table is shown as %2");
    // %1 is the table, %2 the field, %3 the type, though the sentence names the field first; arg
    // fills by number, not by position in the text.
    l.Tables_file_unknown_type =
        QStringLiteral("field %2 of table %1: the type %3 is none of the designer's; choose a "
                       "type, or the field is left out when the project is saved");
    // %1 is the table, %2 the key; the same pair serves the next three texts.
    l.Tables_file_unknown_key =
        QStringLiteral("table %1: the key %2 describes no field; it is shown as it stands and "
                       "left out when the project is saved");
    l.Tables_file_repeated_key = QStringLiteral(
        "table %1: the key %2 stands more than once; each is shown, the last one is saved");
    l.Tables_file_empty_value = QStringLiteral(
        "table %1: the key %2 has no value; it is shown and left out when the project is saved");
    l.Tables_file_unusable_name = QStringLiteral(
        "field %2 of table %1: the database cannot take this name; rename the field, or it is "
        "left out when the project is saved");
    l.Tables_file_link_to_no_table =
        QStringLiteral("table %1: the key %2 links to no other table of the file; it is shown "
                       "and left out when the project is saved");
    // %1 is the count of faults left unlisted, for the tail of a shortened list.
    l.Tables_file_more_faults = QStringLiteral("... and %1 more.");
    // %1 is the table, %2 the line number, %3 the line's text; the quotes around %3 belong to the
    // message.
    l.Tables_file_line_without_key =
        QStringLiteral("table %1: line %2 \"%3\" holds no key (no name before \"=\"); it is left "
                       "out when the project is saved");
    // %1 is the line number, %2 the code page it was read in, %3 the line as read.
    l.Tables_file_code_page_line =
        QStringLiteral("line %1 is not UTF-8 and was read in code page %2: %3");
    l.Tables_file_code_page_advice = QStringLiteral(
        "Check the names on the lines read in the code page and mend any that are garbled: "
        "saving the project writes the file in UTF-8.");
    // %1 is the tables file; the _mend text below ends with the yes-or-no question asked after the
    // listed rows.
    l.Tables_rows_not_kept = QStringLiteral(
        "These rows of the table editor cannot be written to %1 and are left out when the "
        "project is saved:");
    l.Tables_rows_not_kept_mend = QStringLiteral(
        "They stay in the table editor: mend them (a name, a type, a linked table) and save "
        "again, or delete them.\rSave the project without them now?");
    // %1 opens the message, followed by a lone "\r" and the advice.
    l.Tables_file_not_opened = QStringLiteral(
        "%1\rThe project is closed, so that saving cannot overwrite the file. Mend the file or "
        "put back a copy, then open the project again.");
    // %1 is the project folder.
    l.Project_not_saved = QStringLiteral(
        "The project is not saved: every file of it in %1 is as it was before. Mend what is "
        "named above and save again.");
    // The Tables_row_ texts speak of rows in the table editor: %1 is the table and %2 the field,
    // except in Tables_row_no_name, where %2 is the row's type.
    l.Tables_row_no_type = QStringLiteral("field %2 of table %1 has no type");
    l.Tables_row_no_name = QStringLiteral("table %1: a row of type %2 has no field name");
    l.Tables_row_unknown_type =
        QStringLiteral("field %2 of table %1: the type %3 is none the file can hold");
    l.Tables_row_unusable_name =
        QStringLiteral("field %2 of table %1: the database cannot take this name");
    // %3 is the linked name that matches no other table of the project.
    l.Tables_row_link_to_no_table =
        QStringLiteral("field %2 of table %1 links to %3, which is no other table of the project");
    l.Tables_row_column_taken =
        QStringLiteral("field %2 of table %1: another row of the table makes its column");
    // The English says "later row", the Russian "last": both mean the row kept is the one further
    // down.
    l.Tables_row_repeated = QStringLiteral(
        "field %2 of table %1 stands in a later row too; only the later row is kept");
    // %1 is the forms file, %2 the text set between the two "\r" breaks.
    l.Forms_file_not_opened = QStringLiteral(
        "The forms of the project cannot be read from %1:\r%2\rThe project is closed, so that "
        "saving cannot overwrite the file. Mend the file or put back a copy, then open the "
        "project again.");
    // %1 is the form, %2 the text of the fault within it.
    l.Forms_file_in_form = QStringLiteral("form %1: %2");
    l.Forms_file_unknown_class =
        QStringLiteral("the element %1 is none of the designer's control classes");
    l.Forms_file_not_kept = QStringLiteral(
        "The file %1 holds what the designer does not keep. The project is open, but saving it "
        "writes the file without the following; to keep the file as it is, close the project "
        "without saving:");
    l.Forms_paste_not_kept = QStringLiteral(
        "The controls are pasted without what the designer does not keep:");
    // The Forms_place_ texts build the %1 place the Forms_not_kept_ texts begin with:
    // Forms_place_control with form F and control C gives "form F, control C", and
    // Forms_not_kept_attribute with that and attribute A gives "form F, control C: the attribute
    // A".
    l.Forms_place_form = QStringLiteral("form %1");
    l.Forms_place_control = QStringLiteral("form %1, control %2");
    l.Forms_not_kept_attribute = QStringLiteral("%1: the attribute %2");
    l.Forms_not_kept_element = QStringLiteral("%1: %2; it is left out with all it holds");
    l.Forms_not_kept_stray_page = QStringLiteral(
        "%1: the page %2 stands outside a page control; it is left out with all it holds");
    // %2 is the attribute, %3 its unknown value, though the value is named first.
    l.Forms_not_kept_value = QStringLiteral(
        "%1: the value \"%3\" of the attribute %2, which the designer does not know; the "
        "control's own value is saved instead");
    l.Forms_not_kept_inside = QStringLiteral(
        "%1: the element %2 stands inside a control that holds no controls; it is left out "
        "with all it holds");
    // %1 is the depth the controls would reach, %2 the deepest a form allows; Place_nests_too_deep
    // takes the same pair for one control.
    l.Paste_nests_too_deep = QStringLiteral(
        "Nothing is pasted: the controls would stand %1 levels deep, one inside the other, and a "
        "form holds at most %2, or the saved project could not be opened again. Paste them into "
        "a container nearer the form.");
    l.Place_nests_too_deep = QStringLiteral(
        "The control is not placed: it would stand %1 levels deep, one inside the other, and a "
        "form holds at most %2, or the saved project could not be opened again. Place it in a "
        "container nearer the form.");
    // The field is named Page, but its English text is the single word "TabSheet".
    l.Page = QStringLiteral("TabSheet");
    // One message per choice the button-action editor finds missing.
    l.No_table_is_selected_for_search = QStringLiteral("No table is selected for the search.");
    l.You_did_not_select_table_field_for_result =
        QStringLiteral("You did not select the table field for the result.");
    l.Do_not_select_components_involved_in_search =
        QStringLiteral("Do not select the components involved in the search.");
    l.No_Table_Grid_is_selected_for_result =
        QStringLiteral("No Table Grid is selected for the result.");
    l.Do_not_select_form_for_create_new_record =
        QStringLiteral("Do not select a form for create a new record.");
    l.Do_not_select_components_involved_in_saving_of_record =
        QStringLiteral("Do not select the components involved in the saving of record.");
    l.No_database_table_is_selected_to_saving_record =
        QStringLiteral("No database table is selected to saving record");
    l.No_Table_Grid_is_selected = QStringLiteral("No Table Grid is selected.");
    l.Do_not_select_form_to_show_record =
        QStringLiteral("Do not select a form to show the record.");
    l.Form_is_not_selected = QStringLiteral("Form is not selected");
    l.Field_name = QStringLiteral("Field name");
    l.Field_type = QStringLiteral("Field type");
    // The field is named required; its English text reads "Not null" and its Russian one asks a
    // question.
    l.required = QStringLiteral("Not null");
    // The type_ fields are the field-type names; in English type_NUMBER reads "INTEGER".
    l.type_TEXT = QStringLiteral("TEXT");
    l.type_NUMBER = QStringLiteral("INTEGER");
    l.type_REAL = QStringLiteral("REAL");
    l.type_BOOLEAN = QStringLiteral("BOOLEAN");
    l.type_DATE_TIME = QStringLiteral("DATE/TIME");
    l.type_DATE = QStringLiteral("DATE");
    l.type_TIME = QStringLiteral("TIME");
    l.type_IMAGE = QStringLiteral("IMAGE");
    l.type_FILE = QStringLiteral("FILE");
    l.type_COUNTER = QStringLiteral("COUNTER");
    l.type_RELATIONSHIP = QStringLiteral("RELATIONSHIP");
    l.type_CALCULATED = QStringLiteral("CALCULATED FIELD");
    // Sets ten fields: six for the expression editor, four for the calculated-field dialog.
    SetExpressionDialogTexts(l);
    // The bracketed key is only part of the caption; editing it binds no key.
    l.ButtonAction_Add = QStringLiteral("Add (Enter)");
    l.ButtonAction_Remove = QStringLiteral("Remove (Delete)");
    l.ButtonAction_Up = QStringLiteral("Move up (Ctrl+Up)");
    l.ButtonAction_Down = QStringLiteral("Move down (Ctrl+Down)");
    l.ButtonAction_Insert = QStringLiteral("Insert from the expression editor (Ctrl+E)");
    // %1 is the folder; this text and Files_not_carried break lines with CR LF, the other
    // multi-line texts with a lone CR.
    l.Folder_holds_another_project = QStringLiteral(
        "The folder %1 already holds the tables and forms of another project. Replace them with "
        "this project's?\r\nChoose No to pick another folder: each project needs a folder of its "
        "own.");
    l.Replace_file_in_project_folder =
        QStringLiteral("The file %1 is there already. Replace it with this project's file?");
    l.Project_folder_not_found = QStringLiteral(
        "The project folder %1 is not found: it was moved or deleted. Choose where to save the "
        "project.");
    // %1 is the folder saved to, %2 the files not copied, %3 the folder they are still in.
    l.Files_not_carried = QStringLiteral(
        "The project is saved in %1, but these of its files could not be copied there:\r\n%2\r\n"
        "They are still in %3; copy them over by hand.");
    // %1 is the rejected name; the naming rule spelled out here is only text for the user and
    // checks nothing.
    l.Field_name_not_usable = QStringLiteral(
        "The database cannot take the field name \"%1\". A field name begins with a letter or "
        "\"_\" and holds only letters, digits and \"_\"; id, record_count and the words of SQL "
        "(ORDER, GROUP, SELECT, ...) are taken.");
    l.Field_name_already_exists = QStringLiteral("The table already has a field %1.");
}

// Every field has a Russian text, the two expression dialogs' excepted.
void SetRussianTexts(TLang &l)
{
    // The same fields in the same order as SetEnglishTexts, so a line missing in one shows when
    // the two are compared.
    l.The_table_is_dictionary = QStringLiteral("Таблица является словарем");
    l.Save_changes_to_project = QStringLiteral("Сохранить изменения в проекте?");
    l.Name_project_can_not_contain_spaces =
        QStringLiteral("Имя проекта не может содержать пробелы.");
    l.FOREIGN_KEY = QStringLiteral("ВНЕШНИЙ КЛЮЧ");
    l.Settings = QStringLiteral("Настройка");
    l.COUNTER = QStringLiteral("СЧЕТЧИК");
    l.No = QStringLiteral("Нет");
    // Unlike in English, the two no-action texts differ in wording, not only in case.
    l.bAction_no_action = QStringLiteral("Нет");
    l.bAction_Search = QStringLiteral("ПОИСК");
    l.bAction_NewRecord = QStringLiteral("НОВАЯ ЗАПИСЬ");
    l.bAction_SaveRecord = QStringLiteral("СОХРАНИТЬ ЗАПИСЬ");
    l.bAction_ShowRecord = QStringLiteral("ПОКАЗАТЬ ЗАПИСЬ");
    l.bAction_DeleteRecord = QStringLiteral("УДАЛИТЬ ЗАПИСЬ");
    l.bAction_SQL = QStringLiteral("SQL ЗАПРОС");
    l.bAction_Report = QStringLiteral("ОТЧЕТ");
    l.bAction_ShowForm = QStringLiteral("ПОКАЗАТЬ ФОРМУ");
    l.bAction_CloseForm = QStringLiteral("ЗАКРЫТЬ ФОРМУ");
    l.bAction_ExportToExcel = QStringLiteral("ОТКРЫТЬ В EXCEL");
    l.bActionItem_no_action = QStringLiteral("Нет действия");
    l.bActionItem_Search = QStringLiteral("Поиск");
    l.bActionItem_NewRecord = QStringLiteral("Новая запись");
    l.bActionItem_SaveRecord = QStringLiteral("Сохранить запись");
    l.bActionItem_ShowRecord = QStringLiteral("Показать запись");
    l.bActionItem_DeleteRecord = QStringLiteral("Удалить запись");
    l.bActionItem_SQL = QStringLiteral("SQL запрос");
    l.bActionItem_Report = QStringLiteral("Отчет");
    l.bActionItem_ShowForm = QStringLiteral("Показать форму");
    l.bActionItem_CloseForm = QStringLiteral("Закрыть форму");
    l.bActionItem_ExportToExcel = QStringLiteral("Открыть в Excel");
    l.Open_report_designer = QStringLiteral("Открыть дизайнер отчета...");
    l.The_first_character_in_the_name_of_table_can_not_be_number =
        QStringLiteral("Первый символ в имени таблицы не может быть числом.");
    l.Style_does_not_support_this_position_of_buttons =
        QStringLiteral("Стиль не поддерживает данное расположение кнопок");
    l.The_table_may_contain_only_one_type_of_field_COUNTER =
        QStringLiteral("Таблица может содержать только одно поле с типом СЧЕТЧИК.");
    l.The_name_of_table_may_be_only_English_characters =
        QStringLiteral("Название таблицы может содержать только английские буквы.");
    l.First_you_need_to_select_value_in_TableName =
        QStringLiteral("Сначала вы должны выбрать значение из свойства \"TableName\".");
    l.Before_running_project_you_need_save_it =
        QStringLiteral("Перед тем как запустить проект, его необходимо сохранить.");
    l.You_can_not_use_this_name_for_table =
        QStringLiteral("Вы не можете использовать это имя для таблицы.");
    l.This_table_name_already_exists = QStringLiteral("Данное имя таблицы уже существует.");
    l.The_database_structure_has_been_modified =
        QStringLiteral("Структура базы данных была изменена.");
    l.Do_you_want_to_recreate_database = QStringLiteral("Вы желаете пересоздать базу данных?");
    // Each Russian text keeps its English placeholders and "\r" breaks; a dropped %1 would make
    // arg leave the text unchanged and the value unshown.
    l.Recreate_database_keeps_backup = QStringLiteral(
        "Новая база данных будет пустой: введённые записи исчезнут из приложения. Старая база "
        "данных сохраняется как резервная копия в\r%1");
    l.Database_backup_failed = QStringLiteral(
        "Не удалось сохранить резервную копию старой базы данных, поэтому она не пересоздана и "
        "все её записи на месте:\r%1");
    l.Would_you_like_to_do_this_now = QStringLiteral("Вы желаете сделать это сейчас?");
    l.Remove_table_from_database =
        QStringLiteral("Вы действительно хотите удалить таблицу из базы данных?");
    l.Links_to_table_removed_too =
        QStringLiteral("Связи с ней в таблицах %1 будут удалены вместе с ней.");
    l.Link_column_already_exists =
        QStringLiteral("Таблица %1 связана с этой таблицей, и в ней уже есть поле %2.");
    l.The_new_database_table = QStringLiteral("Новая таблица базы данных");
    l.The_new_name_of_table = QStringLiteral("Новое имя таблицы");
    l.Delete_current_form = QStringLiteral("Вы действительно хотите удалить текущую форму?");
    l.Enter_name_of_table = QStringLiteral("Введите имя таблицы");
    l.Enter_name_of_form = QStringLiteral("Введите название формы");
    l.File_not_found = QStringLiteral("Файл не найден");
    l.The_new_form = QStringLiteral("Новая форма");
    l.Confirm = QStringLiteral("Подтверждение");
    l.Error = QStringLiteral("Ошибка");
    l.Tables_file_holds_faults = QStringLiteral(
        "Файл %1 содержит то, чего конструктор не записывает. Показано всё, что удалось "
        "сохранить:");
    l.Tables_file_repeated_table = QStringLiteral(
        "таблица %1 встречается несколько раз (также как [%2]); ее поля показаны в одной таблице");
    l.Tables_file_renamed_table =
        QStringLiteral("имя таблицы \"%1\" недопустимо; таблица показана как %2");
    // The roles stay as in English: %1 table, %2 field, %3 type.
    l.Tables_file_unknown_type =
        QStringLiteral("поле %2 таблицы %1: тип %3 не известен конструктору; выберите тип, иначе "
                       "поле не будет сохранено в проекте");
    l.Tables_file_unknown_key =
        QStringLiteral("таблица %1: ключ %2 не описывает поле; он показан как есть и не будет "
                       "сохранен в проекте");
    l.Tables_file_repeated_key = QStringLiteral(
        "таблица %1: ключ %2 встречается несколько раз; показаны все, сохранен будет последний");
    l.Tables_file_empty_value = QStringLiteral(
        "таблица %1: у ключа %2 нет значения; он показан и не будет сохранен в проекте");
    l.Tables_file_unusable_name = QStringLiteral(
        "поле %2 таблицы %1: это имя недопустимо в базе данных; переименуйте поле, иначе оно не "
        "будет сохранено в проекте");
    l.Tables_file_link_to_no_table =
        QStringLiteral("таблица %1: ключ %2 не связывает ее ни с одной другой таблицей файла; он "
                       "показан и не будет сохранен в проекте");
    l.Tables_file_more_faults = QStringLiteral("... и еще %1.");
    // %1 table, %2 line number, %3 line text, as in the English text.
    l.Tables_file_line_without_key =
        QStringLiteral("таблица %1: строка %2 \"%3\" не содержит ключа (нет имени перед \"=\"); "
                       "она не будет сохранена в проекте");
    l.Tables_file_code_page_line =
        QStringLiteral("строка %1 не в UTF-8 и прочитана в кодовой странице %2: %3");
    l.Tables_file_code_page_advice = QStringLiteral(
        "Проверьте имена в строках, прочитанных в кодовой странице, и исправьте искаженные: "
        "при сохранении проекта файл записывается в UTF-8.");
    l.Tables_rows_not_kept = QStringLiteral(
        "Эти строки редактора таблиц нельзя записать в %1, они не будут сохранены в проекте:");
    l.Tables_rows_not_kept_mend = QStringLiteral(
        "Они остаются в редакторе таблиц: исправьте их (имя, тип, связанную таблицу) и сохраните "
        "проект снова или удалите их.\rСохранить проект без них сейчас?");
    l.Tables_file_not_opened = QStringLiteral(
        "%1\rПроект закрыт, чтобы сохранение не перезаписало файл. Исправьте файл или верните "
        "его копию и откройте проект снова.");
    l.Project_not_saved = QStringLiteral(
        "Проект не сохранен: все его файлы в папке %1 остались прежними. Устраните названную "
        "выше причину и сохраните проект снова.");
    l.Tables_row_no_type = QStringLiteral("у поля %2 таблицы %1 не выбран тип");
    l.Tables_row_no_name = QStringLiteral("таблица %1: у строки типа %2 нет имени поля");
    l.Tables_row_unknown_type =
        QStringLiteral("поле %2 таблицы %1: тип %3 не может быть записан в файл");
    l.Tables_row_unusable_name =
        QStringLiteral("поле %2 таблицы %1: это имя недопустимо в базе данных");
    l.Tables_row_link_to_no_table =
        QStringLiteral("поле %2 таблицы %1 связано с %3, а это не другая таблица проекта");
    l.Tables_row_column_taken =
        QStringLiteral("поле %2 таблицы %1: его столбец уже создает другая строка таблицы");
    l.Tables_row_repeated = QStringLiteral(
        "поле %2 таблицы %1 есть и в следующей строке; сохраняется только последняя");
    l.Forms_file_not_opened = QStringLiteral(
        "Не удалось прочитать формы проекта из файла %1:\r%2\rПроект закрыт, чтобы сохранение "
        "не перезаписало файл. Исправьте файл или верните его копию и откройте проект снова.");
    l.Forms_file_in_form = QStringLiteral("форма %1: %2");
    l.Forms_file_unknown_class =
        QStringLiteral("элемент %1 не является ни одним из классов элементов управления "
                       "конструктора");
    l.Forms_file_not_kept = QStringLiteral(
        "Файл %1 содержит то, что конструктор не сохраняет. Проект открыт, но при сохранении "
        "файл будет записан без следующего; чтобы сохранить файл как есть, закройте проект без "
        "сохранения:");
    l.Forms_paste_not_kept = QStringLiteral(
        "Элементы управления вставлены без того, что конструктор не сохраняет:");
    l.Forms_place_form = QStringLiteral("форма %1");
    l.Forms_place_control = QStringLiteral("форма %1, элемент %2");
    l.Forms_not_kept_attribute = QStringLiteral("%1: атрибут %2");
    l.Forms_not_kept_element = QStringLiteral("%1: %2; он опущен вместе со всем содержимым");
    l.Forms_not_kept_stray_page = QStringLiteral(
        "%1: вкладка %2 стоит вне набора вкладок; она опущена вместе со всем содержимым");
    l.Forms_not_kept_value = QStringLiteral(
        "%1: значение \"%3\" атрибута %2, которое конструктор не знает; вместо него "
        "сохраняется собственное значение элемента");
    l.Forms_not_kept_inside = QStringLiteral(
        "%1: элемент %2 стоит внутри элемента управления, который не содержит других; он "
        "опущен вместе со всем содержимым");
    // %1 and %2 keep the depth and the limit in the same roles as in English.
    l.Paste_nests_too_deep = QStringLiteral(
        "Ничего не вставлено: элементы управления оказались бы вложены друг в друга на %1 "
        "уровней, а форма вмещает не более %2, иначе сохранённый проект нельзя было бы открыть "
        "снова. Вставьте их в контейнер ближе к форме.");
    l.Place_nests_too_deep = QStringLiteral(
        "Элемент управления не размещён: он оказался бы вложен на %1 уровней, а форма вмещает "
        "не более %2, иначе сохранённый проект нельзя было бы открыть снова. Разместите его в "
        "контейнере ближе к форме.");
    l.Page = QStringLiteral("Вкладка");
    l.No_table_is_selected_for_search = QStringLiteral("Нет выбранной таблицы для поиска.");
    l.You_did_not_select_table_field_for_result =
        QStringLiteral("Вы не выбрали ни одного поля для результата.");
    l.Do_not_select_components_involved_in_search =
        QStringLiteral("Не выбран ни один компонент участвующий в поиске.");
    l.No_Table_Grid_is_selected_for_result =
        QStringLiteral("Не выбран компонент таблицы для вывода результата.");
    l.Do_not_select_form_for_create_new_record =
        QStringLiteral("Не выбрана форма для создания новой записи.");
    l.Do_not_select_components_involved_in_saving_of_record =
        QStringLiteral("Не выбран ни один компонент участвующий в сохранении записи.");
    l.No_database_table_is_selected_to_saving_record =
        QStringLiteral("Не выбрана таблица базы данных для сохранения записи.");
    l.No_Table_Grid_is_selected = QStringLiteral("Компонент таблицы не выбран.");
    l.Do_not_select_form_to_show_record = QStringLiteral("Не выбрана форма для показа записи.");
    l.Form_is_not_selected = QStringLiteral("Форма не выбрана.");
    l.Field_name = QStringLiteral("Имя поля");
    l.Field_type = QStringLiteral("Тип поля");
    l.required = QStringLiteral("Обязательное?");
    l.type_TEXT = QStringLiteral("ТЕКСТ");
    // The Russian type names are shortened in places, such as the real-number and calculated-field
    // names.
    l.type_NUMBER = QStringLiteral("ЦЕЛОЕ ЧИСЛО");
    l.type_REAL = QStringLiteral("ВЕЩЕСТВ. ЧИСЛО");
    l.type_BOOLEAN = QStringLiteral("ДА/НЕТ");
    l.type_DATE_TIME = QStringLiteral("ДАТА/ВРЕМЯ");
    l.type_DATE = QStringLiteral("ДАТА");
    l.type_TIME = QStringLiteral("ВРЕМЯ");
    l.type_IMAGE = QStringLiteral("ИЗОБРАЖЕНИЕ");
    l.type_FILE = QStringLiteral("ФАЙЛ");
    l.type_COUNTER = QStringLiteral("СЧЕТЧИК");
    l.type_RELATIONSHIP = QStringLiteral("СВЯЗЬ");
    l.type_CALCULATED = QStringLiteral("ВЫЧИСЛ. ПОЛЕ");
    // Called at the same place as in SetEnglishTexts, so a Russian text for any of these fields
    // would have to be assigned after this call.
    SetExpressionDialogTexts(l);
    l.ButtonAction_Add = QStringLiteral("Добавить (Enter)");
    l.ButtonAction_Remove = QStringLiteral("Убрать (Delete)");
    l.ButtonAction_Up = QStringLiteral("Переместить вверх (Ctrl+Up)");
    l.ButtonAction_Down = QStringLiteral("Переместить вниз (Ctrl+Down)");
    l.ButtonAction_Insert = QStringLiteral("Вставить из редактора выражений (Ctrl+E)");
    // The CR LF breaks match the English text, so both show the same line layout.
    l.Folder_holds_another_project = QStringLiteral(
        "В папке %1 уже есть таблицы и формы другого проекта. Заменить их таблицами и формами "
        "этого проекта?\r\nВыберите «Нет», чтобы указать другую папку: каждому проекту нужна своя "
        "папка.");
    l.Replace_file_in_project_folder =
        QStringLiteral("Файл %1 уже существует. Заменить его файлом этого проекта?");
    l.Project_folder_not_found = QStringLiteral(
        "Папка проекта %1 не найдена: она перемещена или удалена. Укажите, где сохранить проект.");
    l.Files_not_carried = QStringLiteral(
        "Проект сохранён в папке %1, но эти его файлы не удалось туда скопировать:\r\n%2\r\n"
        "Они остались в папке %3; скопируйте их вручную.");
    l.Field_name_not_usable = QStringLiteral(
        "Имя поля \"%1\" недопустимо в базе данных. Имя поля начинается с буквы или \"_\" и "
        "содержит только буквы, цифры и \"_\"; имена id, record_count и слова SQL (ORDER, GROUP, "
        "SELECT, ...) заняты.");
    l.Field_name_already_exists = QStringLiteral("В таблице уже есть поле %1.");
}

// The texts that other tables name by their field; the name is the field's own, so a row
// cannot name a field that is not there.
#define CORVINA_LANG_FIELD(field) {QLatin1String(#field), &TLang::field}
// Finds a text by its TLang field name, only among the 22 button-action fields listed; any other
// name returns a reference to one static empty QString. The list is built on the first call and
// searched in order. E.g. LangText(Lang, QLatin1String("bAction_SQL")) returns Lang.bAction_SQL,
// "SQL QUERY" in English.
const QString &LangText(const TLang &texts, QLatin1String field)
{
    // Each pair joins the field's name, stringized by the macro, with a member pointer, so a
    // misspelt field fails to compile instead of missing at run time.
    static const QList<std::pair<QLatin1String, QString TLang::*>> fields{
        CORVINA_LANG_FIELD(bAction_no_action),
        CORVINA_LANG_FIELD(bAction_Search),
        CORVINA_LANG_FIELD(bAction_NewRecord),
        CORVINA_LANG_FIELD(bAction_SaveRecord),
        CORVINA_LANG_FIELD(bAction_ShowRecord),
        CORVINA_LANG_FIELD(bAction_DeleteRecord),
        CORVINA_LANG_FIELD(bAction_SQL),
        CORVINA_LANG_FIELD(bAction_Report),
        CORVINA_LANG_FIELD(bAction_ShowForm),
        CORVINA_LANG_FIELD(bAction_CloseForm),
        CORVINA_LANG_FIELD(bAction_ExportToExcel),
        CORVINA_LANG_FIELD(bActionItem_no_action),
        CORVINA_LANG_FIELD(bActionItem_Search),
        CORVINA_LANG_FIELD(bActionItem_NewRecord),
        CORVINA_LANG_FIELD(bActionItem_SaveRecord),
        CORVINA_LANG_FIELD(bActionItem_ShowRecord),
        CORVINA_LANG_FIELD(bActionItem_DeleteRecord),
        CORVINA_LANG_FIELD(bActionItem_SQL),
        CORVINA_LANG_FIELD(bActionItem_Report),
        CORVINA_LANG_FIELD(bActionItem_ShowForm),
        CORVINA_LANG_FIELD(bActionItem_CloseForm),
        CORVINA_LANG_FIELD(bActionItem_ExportToExcel),
    };
    // Whole-name comparison with case: "bAction_sql" matches nothing.
    for (const auto &[name, member] : fields) {
        if (name == field)
            return texts.*member;
    }
    // Static, so the reference returned for an unknown name never dangles.
    static const QString none;
    return none;
}
#undef CORVINA_LANG_FIELD

bool IsRussianSpeakingLocale()
{
    // Nothing is cached: each call asks the platform for the user's language id and whether it is
    // a Russian interface language.
    return platform::isRussianInterfaceLanguage(platform::userLanguageId());
}

} // namespace designer
