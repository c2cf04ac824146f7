// The designer's own texts in English and Russian, and the language its windows take.
#pragma once

#include <QString>

// Kept apart from the runtime's global TLang: both may be linked into one test program.
namespace designer {

// Every text the designer shows of its own: messages, message-box captions, the inspector's
// action names and the table editor's column titles and type names.
struct TLang {
    QString The_table_is_dictionary;
    QString Save_changes_to_project;
    QString Name_project_can_not_contain_spaces;
    // Filled like the others, though nothing shows it.
    QString FOREIGN_KEY;
    QString Settings;
    QString COUNTER;
    QString No;
    QString bAction_no_action;
    QString bAction_Search;
    QString bAction_NewRecord;
    QString bAction_SaveRecord;
    QString bAction_ShowRecord;
    QString bAction_DeleteRecord;
    QString bAction_SQL;
    QString bAction_Report;
    QString bAction_ShowForm;
    QString bAction_CloseForm;
    QString bAction_ExportToExcel;
    // The button action editor's list items, one per action.
    QString bActionItem_no_action;
    QString bActionItem_Search;
    QString bActionItem_NewRecord;
    QString bActionItem_SaveRecord;
    QString bActionItem_ShowRecord;
    QString bActionItem_DeleteRecord;
    QString bActionItem_SQL;
    QString bActionItem_Report;
    QString bActionItem_ShowForm;
    QString bActionItem_CloseForm;
    QString bActionItem_ExportToExcel;
    QString Open_report_designer;
    QString The_first_character_in_the_name_of_table_can_not_be_number;
    QString Style_does_not_support_this_position_of_buttons;
    QString The_table_may_contain_only_one_type_of_field_COUNTER;
    QString The_name_of_table_may_be_only_English_characters;
    QString First_you_need_to_select_value_in_TableName;
    QString Before_running_project_you_need_save_it;
    QString You_can_not_use_this_name_for_table;
    QString This_table_name_already_exists;
    QString The_database_structure_has_been_modified;
    QString Do_you_want_to_recreate_database;
    // What re-creating does to the records, and where the old database is kept ("%1").
    QString Recreate_database_keeps_backup;
    // The old database could not be put aside ("%1": the reason); it stays as it is.
    QString Database_backup_failed;
    QString Would_you_like_to_do_this_now;
    QString Remove_table_from_database;
    // Added to the question when other tables link to the table (%1: those tables).
    QString Links_to_table_removed_too;
    // A rename refused: a table linking to the renamed one (%1) has the link's column (%2).
    QString Link_column_already_exists;
    QString The_new_database_table;
    QString The_new_name_of_table;
    QString Delete_current_form;
    QString Enter_name_of_table;
    QString Enter_name_of_form;
    QString File_not_found;
    QString The_new_form;
    QString Confirm;
    QString Error;
    QString Page;
    QString No_table_is_selected_for_search;
    QString You_did_not_select_table_field_for_result;
    QString Do_not_select_components_involved_in_search;
    QString No_Table_Grid_is_selected_for_result;
    QString Do_not_select_form_for_create_new_record;
    QString Do_not_select_components_involved_in_saving_of_record;
    QString No_database_table_is_selected_to_saving_record;
    QString No_Table_Grid_is_selected;
    QString Do_not_select_form_to_show_record;
    QString Form_is_not_selected;
    // Opening a "tables.ini" that holds what the designer does not write: one message naming
    // the file (%1), one line per fault.
    QString Tables_file_holds_faults;
    QString Tables_file_repeated_table; // table, header
    QString Tables_file_renamed_table;  // name in the file, name shown
    QString Tables_file_unknown_type;   // table, field, type word
    QString Tables_file_unknown_key;    // table, key
    QString Tables_file_repeated_key;   // table, key
    QString Tables_file_empty_value;    // table, key
    QString Tables_file_unusable_name;  // table, field
    QString Tables_file_link_to_no_table; // table, key
    QString Tables_file_more_faults;    // count
    QString Tables_file_line_without_key; // table, line number, line
    QString Tables_file_code_page_line;   // line number, code page, line as read
    QString Tables_file_code_page_advice; // closes the message when a line was read so
    // Saving rows of the table grids that "tables.ini" (%1) cannot hold: one message, one line
    // per row, then what the user can do.
    QString Tables_rows_not_kept;
    QString Tables_rows_not_kept_mend;
    QString Tables_file_not_opened;
    QString Project_not_saved;
    QString Tables_row_no_type;          // table, field
    QString Tables_row_no_name;          // table, type cell
    QString Tables_row_unknown_type;     // table, field, type cell
    QString Tables_row_unusable_name;    // table, field
    QString Tables_row_link_to_no_table; // table, field, linked table
    QString Tables_row_column_taken;     // table, field
    QString Tables_row_repeated;         // table, field
    // Opening a "forms.xml" that cannot be taken as it stands: the file (%1) and what is wrong
    // (%2); the project is closed so that no save overwrites the file.
    QString Forms_file_not_opened;
    QString Forms_file_in_form;       // form, what is wrong there
    QString Forms_file_unknown_class; // element name
    // Opening a "forms.xml" (%1) or pasting controls that hold what the designer does not keep:
    // one message, one line per item, so that the user can choose not to save.
    QString Forms_file_not_kept;
    QString Forms_paste_not_kept;
    QString Forms_place_form;          // form
    QString Forms_place_control;       // form, control
    QString Forms_not_kept_attribute;  // place, attribute
    QString Forms_not_kept_element;    // place, the Forms_file_unknown_class text
    QString Forms_not_kept_stray_page; // place, page name
    QString Forms_not_kept_value;      // place, attribute, the value of no name it knows
    QString Forms_not_kept_inside;     // place, element inside a control that holds none
    // Controls nested deeper than a form holds (%1 levels they would reach, %2 the limit).
    QString Paste_nests_too_deep;
    QString Place_nests_too_deep;
    QString Field_name;
    QString Field_type;
    QString required;
    // The table editor's type names, kept in the field grid as shown; saving and opening a
    // project map them to and from the stored type words.
    QString type_TEXT;
    QString type_NUMBER;
    QString type_REAL;
    QString type_BOOLEAN;
    QString type_DATE_TIME;
    QString type_DATE;
    QString type_TIME;
    QString type_IMAGE;
    QString type_FILE;
    QString type_COUNTER;
    QString type_RELATIONSHIP;
    QString type_CALCULATED;

    // The expression editor's and the calculated-field dialog's window texts, kept English in
    // the Russian interface as well.
    QString Paste_Caption;
    QString Paste_Data;
    QString Paste_Functions;
    QString Paste_Expression;
    QString Paste_OK;
    QString Paste_Cancel;
    QString CalcField_Caption;
    QString CalcField_Expression;
    QString CalcField_Insert;
    QString CalcField_OK;

    // The hints of the button action editor's picture buttons, naming their keys.
    QString ButtonAction_Add;
    QString ButtonAction_Remove;
    QString ButtonAction_Up;
    QString ButtonAction_Down;
    QString ButtonAction_Insert;

    // Save As into a folder that holds another project's files; "%1" is the folder.
    QString Folder_holds_another_project;
    // Save As carries the report templates and pictures along; "%1" is a file of the new
    // folder that is there already.
    QString Replace_file_in_project_folder;
    // Save turns into Save As because the project folder "%1" is gone.
    QString Project_folder_not_found;
    QString Files_not_carried;
    // A typed field name the database cannot take ("%1"), or one the table has already.
    QString Field_name_not_usable;
    QString Field_name_already_exists;
};

extern TLang Lang;

void SetEnglishTexts(TLang &l);
void SetRussianTexts(TLang &l);

// A text named by its field, for the tables that name texts as data (the button actions'
// registry in formats/); empty for a name that is not mapped.
const QString &LangText(const TLang &texts, QLatin1String field);

// True for the users of the eight languages of the Russian interface, the same test the runtime
// makes.
bool IsRussianSpeakingLocale();

} // namespace designer
