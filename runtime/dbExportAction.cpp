#include "runtime/main.h"

// Being written.
void TfrmMainCorvinaRun::GridToExcelAction(TdbButton &, TFormOwner &) {}
