// The runtime's own texts, in English and Russian.
#pragma once

#include <QString>

// Every text the runtime shows of its own: messages and message-box captions.
struct TLang {
    QString Your_computer_does_not_have_Excel;
    QString Entry_to_edit_is_no_selected;
    QString Unable_to_determine_the_record_ID;
    QString Please_select_record_in_grid;
    QString Report_file_not_found;
    QString Entry_to_be_deleted_is_not_selected;
    QString Are_you_sure_you_want_to_delete_the_record;
    QString The_database_file_is_not_found;
    QString Not_a_number;
    QString Are_you_sure_you_want_to_delete_the_image_from_the_database;
    QString There_is_no_file_to_save;
    QString Do_you_really_want_to_delete_the_file_from_the_database;
    QString Restart_the_program_to_apply_the_settings;
    QString No_data_to_add;
    QString Confirm;
    QString Error;
    QString Info;
    QString Yes;
    QString No;
    // "%1" stands for the picture's file name.
    QString No_picture_to_save;
    QString The_database_cannot_be_opened;
    QString Open_the_database_settings_or_close;
    // "%1" stands for the grid's name.
    QString The_form_has_no_result_grid;
};

extern TLang Lang;

// Fills Lang in English, or in Russian for the users of the eight languages of the Russian
// interface, and chooses the same language for Qt's own texts and the report windows; true
// for Russian. The windows that carry texts of their own follow it
// (SetLanguage, in the main window's unit).
bool SetLangTexts();
