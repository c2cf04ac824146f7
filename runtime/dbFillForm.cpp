#include "runtime/main.h"

// Look-up lists and record loading: being written.
void TfrmMainCorvinaRun::FillDictionaries(const QString &) {}
QString TfrmMainCorvinaRun::FillForm(int, TdbButton *) { return QString(); }
void TfrmMainCorvinaRun::FillForm2(int, TFormOwner *, const QString &) {}
