// The query and form actions: search, statement, show a form.
#pragma once

class TdbButton;
class TFormOwner;
class TRunProject;

// The result grid searches with the button's table, fields, filter controls and order.
void SearchAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
// The button's statement, its placeholders filled, into its result grid or run as it is.
void SQLAction(TRunProject &project, TdbButton &button, TFormOwner &owner);
// Shows the project form the button names modally; the main window is never shown so.
void ShowFormAction(TRunProject &project, TdbButton &button);
