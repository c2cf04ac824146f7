/*
 * Gives the main window's new, save, show and delete record actions their definitions; each body
 * is empty.
 */
#include "runtime/main.h"

// Record actions: being written.
void TfrmMainCorvinaRun::NewRecordAction(TdbButton &, TFormOwner &) {}
void TfrmMainCorvinaRun::SaveRecordAction(TdbButton &, TFormOwner &) {}
void TfrmMainCorvinaRun::ShowRecordAction(TdbButton &, TFormOwner &) {}
void TfrmMainCorvinaRun::DeleteAction(TdbButton &, TFormOwner &) {}
