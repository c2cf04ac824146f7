// The open project's record: its folder, file and name, and whether it is saved.
#pragma once

#include <QString>

// The open project. A plain record with no dependencies, so that every room of the designer
// can mark it (an edit makes the project unsaved) without reaching back into the main window.
struct TProjectInfo {
    // Project folder with a trailing separator; empty while the project was never saved.
    QString Path;
    // Full path of the project file; empty while the project was never saved.
    QString ProjectFile;
    // The project file's name less its last four characters.
    QString ProjectName;
    QString ReportDir;
    bool IsSaved = true;
    // The table structure changed since the last run (the run asks to re-create the database).
    bool IsTablesChange = false;
    // Carried from the project file to the next Save As unchanged.
    int verTables = 1;
    int verForms = 1;
    // The projects folder: the user's documents folder + "Corvina" + separator.
    QString MyDocumentAppName;
};

extern TProjectInfo ProjectInfo;

// The designer's own folder with a trailing separator: the runtime to copy is found there.
extern QString ExePath;

// Marks the project as edited; a change of the table structure also marks that.
void MarkProjectChanged(bool tablesChanged = false);
