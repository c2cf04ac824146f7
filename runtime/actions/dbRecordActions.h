#pragma once

class TdbButton;
class TfrmMainCorvinaRun;
class TFormOwner;

// Before an action on an edit form whose own record is not saved yet: the form's first save
// button writes it, the form stays open and its buttons point at that record. False when the
// form has no record to point at, so that the action stops (the save has told the user why).
bool AutoSaveRecord(TfrmMainCorvinaRun &main, TdbButton &button, TFormOwner &owner);
