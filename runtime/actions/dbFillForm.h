// Record loading: a record into a form's controls, and the look-up lists refilled.
#pragma once

#include <QString>

class TdbButton;
class TFormOwner;
class TRunProject;

// Refills the combo boxes of that dictionary table on every form; "" refills them all.
void FillDictionaries(TRunProject &project, const QString &TableName);
// Loads record `id` of the button's table into the form it names, shows that form modally
// and gives back the form's Hint when it closes ("" when there is no such form).
QString FillForm(TRunProject &project, int id, TdbButton *Button);
// Points the buttons of a form at a record that has just been saved.
void FillForm2(int id, TFormOwner *Form, const QString &Table);
