#include "designer/project/uBuildRun.h"

#include "designer/base/uLang.h"
#include "designer/base/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "formats/PictureArchive.h"
#include "platform/Error.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using designer::Lang;

namespace {

// Projects come from Windows too: a path holding a drive ("C:\") is absolute there as well.
bool isAbsolutePicturePath(const QString &path)
{
    return path.contains(QLatin1String(":\\")) || QDir::isAbsolutePath(path);
}

// The extension with its dot, in the letter case of the file's name; empty without a dot.
QString fileExtension(const QString &path)
{
    const qsizetype nameStart =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < nameStart ? QString() : path.mid(dot);
}

} // namespace

void BuilderProject(const QString &Folder, QWidget *messageOwner)
{
    const QString runtime = ExePath + QStringLiteral("builder.dll");
    if (QFileInfo(runtime).isFile()) {
        const QString copy = Folder + ProjectInfo.ProjectName + QStringLiteral(".exe");
        // QFile::copy replaces nothing and keeps the run bit; a copy still running is unlinked
        // and goes on running from the old file.
        QFile::remove(copy);
        QFile::copy(runtime, copy);
    } else {
        platform::messageBox(messageOwner, Lang.File_not_found + QLatin1Char('\r') + runtime,
                             Lang.Error, platform::Icon::Information);
    }
    QDir().mkdir(ProjectInfo.ReportDir);
}

void OfferNewDatabase(const QString &Folder, QWidget *messageOwner)
{
    const QString database = Folder + QStringLiteral("sqlite.db");
    if (!ProjectInfo.IsTablesChange || !QFileInfo::exists(database))
        return;
    // The name is chosen before asking, so that the question tells where the records go.
    const QString backup = platform::datedBackupName(database, QDateTime::currentDateTime());
    const platform::Answer answer = platform::messageBox(
        messageOwner,
        Lang.The_database_structure_has_been_modified + QLatin1Char('\r')
            + Lang.Do_you_want_to_recreate_database + QLatin1Char('\r')
            + Lang.Recreate_database_keeps_backup.arg(QDir::toNativeSeparators(backup)),
        Lang.Confirm, platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::No);
    if (answer == platform::Answer::Yes) {
        // A journal left by a runtime that stopped mid-write belongs to the old file: it goes
        // along, or SQLite would play it back into the new database.
        QStringList moved;
        try {
            for (const QString &companion : {QStringLiteral("-journal"), QStringLiteral("-wal"),
                                             QStringLiteral("-shm")})
                if (QFileInfo::exists(database + companion)) {
                    platform::renameFile(database + companion, backup + companion);
                    moved.append(companion);
                }
            platform::renameFile(database, backup);
        } catch (const platform::Error &error) {
            // The old database stays whole as it was, journal and all.
            for (const QString &companion : moved) {
                try {
                    platform::renameFile(backup + companion, database + companion);
                } catch (const platform::Error &) {
                }
            }
            platform::messageBox(messageOwner, Lang.Database_backup_failed.arg(error.message()),
                                 Lang.Error, platform::Icon::Information);
            return;
        }
    }
    ProjectInfo.IsTablesChange = false;
}

namespace {

// The picture file names of the forms' TdbImage controls, as they stand, page by page in each
// form's component order; with the form panel's name for the package.
struct TFormPicture {
    QString panelName;
    const TdbImage *image;
};

QList<TFormPicture> formPictures(const TDesignPages &pages)
{
    QList<TFormPicture> pictures;
    for (const TAForm *form : pages.DesignForms()) {
        const QList<TPanelForm *> panels = form->Components.ItemsOf<TPanelForm>();
        if (panels.isEmpty())
            continue;
        for (const TdbImage *image : form->Components.ItemsOf<TdbImage>())
            if (!image->dbFileName.isEmpty())
                pictures.append({panels.first()->objectName(), image});
    }
    return pictures;
}

// The files of a folder and its subfolders, relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext())
        files.append(root.relativeFilePath(it.next()));
    return files;
}

} // namespace

QStringList CarryProjectFiles(const QString &FromFolder, const QString &ToFolder,
                              const TDesignPages &pages, QWidget *messageOwner)
{
    QStringList notCarried;
    const QString from = QFileInfo(FromFolder).canonicalFilePath();
    if (from.isEmpty() || from == QFileInfo(ToFolder).canonicalFilePath())
        return notCarried;
    // Relative names, each once: the report folder's files, then the pictures.
    QStringList names;
    const QString reports = QStringLiteral("Report/");
    for (const QString &file : filesUnder(FromFolder + reports))
        names.append(reports + file);
    for (const TFormPicture &picture : formPictures(pages)) {
        const QString &name = picture.image->dbFileName;
        // A picture beside or below the project is the project's; one it names outside (by
        // "..") is shared with others and named the same way from the new folder's place.
        const bool inside = !isAbsolutePicturePath(name)
                         && !QDir::cleanPath(name).startsWith(QLatin1String(".."));
        if (inside && QFileInfo(FromFolder + name).isFile() && !names.contains(name))
            names.append(name);
    }
    for (const QString &name : names) {
        const QString source = FromFolder + name;
        const QString target = ToFolder + name;
        if (QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
            continue;
        if (QFileInfo::exists(target)) {
            if (platform::messageBox(messageOwner,
                                     Lang.Replace_file_in_project_folder.arg(
                                         QDir::toNativeSeparators(target)),
                                     Lang.Confirm, platform::Icon::Question,
                                     platform::Buttons::YesNo)
                != platform::Answer::Yes)
                continue;
        }
        // Written beside the file and renamed over it: a copy that fails leaves the file there
        // as it was, and the original stays in the old folder in any case.
        try {
            QDir().mkpath(QFileInfo(target).absolutePath());
            platform::replaceFileAtomically(target, platform::readWholeFile(source));
        } catch (const platform::Error &) {
            notCarried.append(name);
        }
    }
    return notCarried;
}

namespace {

// The pictures of an older package whose names are among `names`, the last of a name when it
// holds more than one (the one the runtime shows, as it puts them on in file order). A package
// that is not there gives none; a damaged one gives those before the damage, which is all the
// runtime could show of it.
QHash<QString, QByteArray> packagedPictures(const QString &FileName, const QSet<QString> &names)
{
    QHash<QString, QByteArray> pictures;
    if (names.isEmpty() || !QFileInfo(FileName).isFile())
        return pictures;
    try {
        TPictureArchiveReader reader(FileName);
        while (std::optional<TPictureEntry> entry = reader.next())
            if (names.contains(entry->name))
                pictures.insert(entry->name, entry->data);
    } catch (const platform::Error &) {
    }
    return pictures;
}

} // namespace

void AllPicturesToZlib(const QString &FileName, const TDesignPages &pages)
{
    QList<TPictureSource> sources;
    QSet<QString> missing;
    for (const TFormPicture &picture : formPictures(pages)) {
        QString path = picture.image->dbFileName;
        if (!isAbsolutePicturePath(path))
            path = ProjectInfo.Path + path;
        TPictureSource source{QStringLiteral("Forms.") + picture.panelName + QLatin1Char('.')
                                  + picture.image->objectName() + fileExtension(path),
                              path, {}};
        if (!QFileInfo(path).isFile()) {
            source.file.clear();
            missing.insert(source.name);
        }
        sources.append(source);
    }
    // A picture whose file is not at hand (a project brought from another machine, or moved)
    // keeps what the package made by the last Run holds for it: the package may be its only
    // copy. Read before the package is replaced, and held until the new one is written.
    const QHash<QString, QByteArray> carried = packagedPictures(FileName, missing);
    QList<TPictureSource> entries;
    for (TPictureSource &source : sources) {
        if (source.file.isEmpty()) {
            const auto found = carried.constFind(source.name);
            if (found == carried.constEnd())
                continue;
            source.data = *found;
        }
        entries.append(source);
    }
    // The old package is replaced only by a complete new one; with nothing to put in, it goes.
    if (entries.isEmpty())
        QFile::remove(FileName);
    else
        writePictureSources(FileName, entries);
}
