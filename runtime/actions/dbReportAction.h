// The report action: a button's report filled, then shown, printed, exported or designed.
#pragma once

#include <QString>

class TdbButton;
class TFormOwner;
class TRunProject;

// The folder of the project's report templates.
QString ReportFolder();

// The button's report: its data set filled by the button's statement, then the template shown,
// printed or exported, or the report designer opened when the button names no template.
void ReportAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
