#include "designer/project/uBuildRun.h"

#include "formats/PictureArchive.h"

void BuilderProject(const QString &, QWidget *) {}

void AllPicturesToZlib(const QString &, const TDesignPages &) {}

void PackPicturesToArchive(const QStringList &files, const QStringList &names,
                           const QString &FileName)
{
    writePictureArchive(FileName, files, names);
}
