#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TDesignPages;

// Turning the project folder into a runnable application, and the forms' pictures package.

// Copies the runtime beside the designer ("builder.dll") into Folder as ProjectName + ".exe",
// keeping its run bit, and creates the report folder. A missing runtime is told in a message
// box naming the file; a copy that fails (a running, locked copy) is not.
void BuilderProject(const QString &Folder, QWidget *messageOwner);
// Packs the pictures of every design form's TdbImage controls into FileName, page by page in
// each form's component order; writes nothing when no control names an existing file.
void AllPicturesToZlib(const QString &FileName, const TDesignPages &pages);
// Writes the package of the files, entry i named names[i]; nothing for an empty list.
void PackPicturesToArchive(const QStringList &files, const QStringList &names,
                           const QString &FileName);
