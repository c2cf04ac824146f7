// Turning the project folder into a runnable application, and the forms' pictures package.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TDesignPages;

// Copies the runtime beside the designer ("builder.dll") into Folder as ProjectName + ".exe",
// keeping its run bit, and creates the report folder. A missing runtime is told in a message
// box naming the file; a copy that fails (a running, locked copy) is not.
void BuilderProject(const QString &Folder, QWidget *messageOwner);
// Run after a change of the table structure, when the runtime has made the project's database
// ("sqlite.db" in Folder): asks whether to start anew with an empty one, No being the default.
// Yes keeps the old file beside it under a dated name, which the question names, and the runtime
// makes the new one at its next start. Asked once per change: a failure to put the old file aside
// is told, leaves it in use and keeps the question for the next Run.
void OfferNewDatabase(const QString &Folder, QWidget *messageOwner);
// Packs the pictures of every design form's TdbImage controls into FileName, page by page in
// each form's component order, each named "Forms." + form panel + "." + control + the file's
// extension. A picture whose file is missing is carried over from the package FileName holds
// when it has an entry of that very name, and is left out otherwise. The package is replaced
// only once the new one is complete (a failure throws platform::Error and leaves it as it was);
// it is removed when there is nothing to put in.
void AllPicturesToZlib(const QString &FileName, const TDesignPages &pages);
// Save As into another folder: copies the report templates of the old folder's "Report" and the
// picture files the forms name relative to the old folder into the same places of the new one.
// A file the new folder has already is replaced only when the user says so, and stays whole
// when its copy fails. A file that cannot be copied is passed over for the next; the names of
// those left behind, relative to the folders, are returned.
QStringList CarryProjectFiles(const QString &FromFolder, const QString &ToFolder,
                              const TDesignPages &pages, QWidget *messageOwner);
