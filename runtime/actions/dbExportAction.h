// The export action: a result grid's cells as a spreadsheet file, opened for the user.
#pragma once

class TdbButton;
class TFormOwner;
class TRunProject;

// The result grid's cells written to a spreadsheet file that the spreadsheet program opens.
void GridToExcelAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
