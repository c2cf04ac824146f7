/*
 * Gives the main window's SQL and form-showing button actions their definitions; each body is
 * empty.
 */
#include "runtime/main.h"

// Being written.
void TfrmMainCorvinaRun::SQLAction(TdbButton &, TFormOwner &) {}
void TfrmMainCorvinaRun::ShowFormAction(TdbButton &) {}
