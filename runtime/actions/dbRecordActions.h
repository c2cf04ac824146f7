// The record actions: new, save, show and delete a record.
#pragma once

class TdbButton;
class TFormOwner;
class TRunProject;

// Empties the form the button names for a new record and shows it modally; the opener's grids
// of the table it saved into show the change.
void NewRecordAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
// One INSERT or UPDATE from the controls the button lists.
void SaveRecordAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
// Loads the record selected in the result grid into the form the button names.
void ShowRecordAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
// Deletes the record selected in the result grid, after asking when the button says so.
void DeleteAction(TRunProject &project, TdbButton &button, TFormOwner &owner);

// Before an action on an edit form whose own record is not saved yet: the form's first save
// button writes it, the form stays open and its buttons point at that record. False when the
// form has no record to point at, so that the action stops (the save has told the user why).
bool AutoSaveRecord(TRunProject &project, TdbButton &button, TFormOwner &owner);
