#include "designer/project/uBuildRun.h"

#include "designer/app/uLang.h"
#include "designer/app/uProjectInfo.h"
#include "designer/surface/uDesignControls.h"
#include "designer/surface/uDesigner.h"
#include "formats/PictureArchive.h"
#include "platform/Host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void AllPicturesToZlib(const QString &FileName, const TDesignPages &pages)
{
    QStringList files;
    QStringList names;
    for (const TAForm *form : pages.DesignForms()) {
        const QList<TPanelForm *> panels = form->Components.ItemsOf<TPanelForm>();
        if (panels.isEmpty())
            continue;
        const QString prefix = QStringLiteral("Forms.") + panels.first()->objectName()
                               + QLatin1Char('.');
        for (const TdbImage *image : form->Components.ItemsOf<TdbImage>()) {
            QString path = image->dbFileName;
            if (path.isEmpty())
                continue;
            if (!isAbsolutePicturePath(path))
                path = ProjectInfo.Path + path;
            if (!QFileInfo(path).isFile())
                continue;
            files.append(path);
            names.append(prefix + image->objectName() + fileExtension(path));
        }
    }
    PackPicturesToArchive(files, names, FileName);
}

void PackPicturesToArchive(const QStringList &files, const QStringList &names,
                           const QString &FileName)
{
    if (files.isEmpty())
        return;
    writePictureArchive(FileName, files, names);
}
